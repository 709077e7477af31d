// What a chest of the chest room holds. A Normal prize rolls a coin amount
// when it is first shown, shows it and bursts coins towards the room's coin
// counter. A Best prize with a SkinPrize offers a new skin and rolls
// nothing; once the player owns every skin it rolls and bursts like a Normal
// one. Either way its chest credits coin() to the wallet and claims it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <cstdint>

namespace dt {

class CoinBurst;
class SkinPrize;
class Text;

enum class PrizeType : int32_t { Normal = 0, Best = 1 };

class Prize : public Component {
public:
    PrizeType prizeType = PrizeType::Normal;  // "prizeType" in scene data: "type" names the class
    Ref<CoinBurst> coinBurst;
    Ref<Text> coinText;  // shows the rolled amount
    int minRange = 0;    // the smallest amount
    int maxRange = 0;    // one more than the largest amount
    Ref<SkinPrize> skinPrize;  // a Best prize's skin

    // The rolled amount: 0 until shown, and for good on a Best prize.
    int coin() const { return coin_; }
    // Started: its amount is rolled and on show.
    bool Shown() const { return shown_; }

    void Start() override;
    void SetCoin();
    void SetSpreadTarget(Ref<GameObject> target);
    // Its chest has counted it: an offered skin becomes the player's.
    void Claim();

    static void Reflect(Fields<Prize>& f);
    void Validate(DataProblems& problems) const;

private:
    int coin_ = 0;
    bool shown_ = false;
};

}  // namespace dt

DT_ENUM_VALUES(dt::PrizeType, {"Normal", 0}, {"Best", 1});
