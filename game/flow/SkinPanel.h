// The skin shop, opened from the home panel: every skin as a card, in rows.
// A tap on an owned skin wears it; a tap on a locked one buys it when the
// wallet holds its price (one wallet change, saved at once) and wears it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class SkinCard;
class Text;

class SkinPanel : public Component {
public:
    TemplateRef cardTemplate;  // carries a SkinCard
    Ref<GameObject> cards;     // the cards' parent; the grid is centred on it
    Ref<Text> coinText;        // the wallet total
    int columns = 2;
    Vec2 cardSpacing{460.0f, 580.0f};  // from one card's centre to the next

    void OnEnable() override;

    // The home panel's skins button; nothing once play was pressed.
    void Open();
    // The shop's back button.
    void Close();
    // A card's tap: wears an owned skin, buys a locked one the wallet can pay.
    void Pick(int skinIndex);
    // Buys a locked skin: false, and nothing changes, when the wallet holds less than its price.
    bool Buy(int skinIndex);

    const std::vector<Ref<SkinCard>>& Cards() const { return cards_; }

    static void Reflect(Fields<SkinPanel>& f);
    void Validate(DataProblems& problems) const;

private:
    void MakeCards();
    void Refresh();

    std::vector<Ref<SkinCard>> cards_;
};

}  // namespace dt
