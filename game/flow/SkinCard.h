// One skin in the shop: its preview and name, its price while locked, and
// whether the player owns it or wears it. A tap hands the card's skin to the
// shop it sits in.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class Image;
class Text;
struct SkinData;

class SkinCard : public Component {
public:
    Ref<Image> preview;
    Ref<Text> nameText;
    Ref<GameObject> priceTag;  // shown while locked
    Ref<Text> priceText;
    Ref<Text> statusText;           // "OWNED" or "SELECTED" once owned
    Ref<GameObject> selectedFrame;  // marks the skin the player wears
    Color lockedTint{0.45f, 0.5f, 0.6f, 1.0f};  // the preview of a locked skin
    Color shortPriceColor{1.0f, 0.45f, 0.4f, 1.0f};  // a price the wallet cannot pay

    int SkinIndex() const { return skinIndex_; }
    void Show(int skinIndex, const SkinData& skin, bool owned, bool selected, bool affordable);
    // The card's click.
    void Pick();

    static void Reflect(Fields<SkinCard>& f);

private:
    int skinIndex_ = 0;
    Color priceColor_{1, 1, 1, 1};
    bool priceColorKept_ = false;
};

}  // namespace dt
