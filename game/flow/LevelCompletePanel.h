// The screen of a won level. Opening it records the win and the coins owed
// (paid at the next start should the app end first); its continue
// button pays the level's coins into the wallet with a burst of flying coins
// and a counting total, then reloads the scene into the next level (after a
// bonus level it opens the chest room instead, which reloads in the end).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

namespace dt {

class Text;
class CoinBurst;

class LevelCompletePanel : public Component {
public:
    Ref<GameObject> levelCompleteText;
    Ref<GameObject> replayButton;
    Ref<GameObject> levelCollectable;
    Ref<Text> totalCoinText;
    Ref<Text> levelCoinText;
    Ref<CoinBurst> coinBurst;

    void OnEnable() override;
    void Earn();
    void Replay();

    static void Reflect(Fields<LevelCompletePanel>& f);

private:
    Sequence SpreadCoins();
    Sequence CountUp(int coin);
    void ShowTotal(int total);
};

}  // namespace dt
