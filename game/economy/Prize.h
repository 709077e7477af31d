// What a chest of the chest room holds. A Normal prize rolls a coin amount
// when it is first shown, shows it and bursts coins towards the room's coin
// counter; a Best prize shows as its template is made and rolls nothing.
// Either way its chest credits coin() to the wallet.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <cstdint>

namespace dt {

class CoinBurst;
class Text;

enum class PrizeType : int32_t { Normal = 0, Best = 1 };

class Prize : public Component {
public:
    PrizeType prizeType = PrizeType::Normal;  // "prizeType" in scene data: "type" names the class
    Ref<CoinBurst> coinBurst;
    Ref<Text> coinText;  // shows the rolled amount
    int minRange = 0;    // the smallest amount
    int maxRange = 0;    // one more than the largest amount

    // The rolled amount: 0 until shown, and for good on a Best prize.
    int coin() const { return coin_; }
    // Started: its amount is rolled and on show.
    bool Shown() const { return shown_; }

    void Start() override;
    void SetCoin();
    void SetSpreadTarget(Ref<GameObject> target);

    static void Reflect(Fields<Prize>& f);
    void Validate(DataProblems& problems) const;

private:
    int coin_ = 0;
    bool shown_ = false;
};

}  // namespace dt

DT_ENUM_VALUES(dt::PrizeType, {"Normal", 0}, {"Best", 1});
