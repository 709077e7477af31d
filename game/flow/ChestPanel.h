// The chest room, a bonus screen after a bonus level's payout: nine chests,
// three keys and the wallet's counter. Each tap on a closed chest spends a
// key and opens it; its prize shows a second later and is credited when its
// coins land. When the keys run out with chests still closed, the keys fade
// and two buttons come: three more keys for coins, or no thanks. The room
// ends with a replay into the home panel, "Key" written 0 and every prize
// that was shown paid first.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class Chest;
class Text;

class ChestPanel : public Component {
public:
    std::vector<Ref<Chest>> chests;     // a chest's place here is its button's argument
    std::vector<Ref<GameObject>> keys;  // icons, spent from the last; "state" 1 spent, 0 ready
    Ref<GameObject> keysContainer;      // carries the CanvasGroup that fades
    Ref<GameObject> noThanksButton;
    Ref<GameObject> additionalKeyButton;
    Ref<GameObject> spreadTarget;  // where the coin prizes' coins fly
    Ref<Text> coinText;            // the wallet total
    Ref<Text> keyPriceText;        // shows keyPrice on the additional-key button
    int bestPrizeCount = 1;
    int keyPrice = 100;  // coins for three more keys

    static constexpr int kKeysAtATime = 3;

    // The room on show, or null.
    static ChestPanel* Current() { return current.Get(); }

    // One entry per chest after set-up: 1 for a Best prize, 0 for a Normal one.
    const std::vector<int>& positions() const { return positions_; }
    int keyCount() const { return keyCount_; }
    bool AllChestsUnlocked() const;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void ChooseChest(int index);
    void BuyKeys();
    void CallbackHandler();
    void NoThanks();

    static void Reflect(Fields<ChestPanel>& f);
    void Validate(DataProblems& problems) const;

private:
    void PlaceBestPrizes();
    void HandOutPrizes();
    void Refresh();
    void ShowWallet();
    Sequence IdleWave();
    Sequence ChangeActive(float time, Ref<GameObject> object, bool value);
    Sequence ChangeInteractable(bool value, float time);
    Sequence ResetKeys(float time);
    Sequence KeysFade(float targetValue, float duration);
    Sequence Replay(float time);

    static inline Ref<ChestPanel> current;

    std::vector<int> positions_;
    bool runIdle = true;
    int keyCount_ = kKeysAtATime;
};

}  // namespace dt
