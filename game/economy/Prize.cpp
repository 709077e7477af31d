#include "game/economy/Prize.h"

#include "game/economy/CoinBurst.h"
#include "game/economy/SkinPrize.h"
#include "platform/core/Random.h"
#include "platform/data/Registry.h"
#include "platform/ui/Text.h"

#include <string>

namespace dt {

void Prize::Reflect(Fields<Prize>& f) {
    f.Field("prizeType", &Prize::prizeType)
        .Field("coinBurst", &Prize::coinBurst)
        .Field("coinText", &Prize::coinText)
        .Field("minRange", &Prize::minRange)
        .Field("maxRange", &Prize::maxRange)
        .Field("skinPrize", &Prize::skinPrize);
}

// Equal ends always roll minRange; a reversed range has no amount at all.
void Prize::Validate(DataProblems& problems) const {
    if (minRange > maxRange)
        problems.push_back({"minRange", std::to_string(minRange) + " is above maxRange " + std::to_string(maxRange)});
}

// The first time the prize is shown.
void Prize::Start() {
    shown_ = true;
    // A Best prize pays coins only when it has no new skin to give.
    if (prizeType == PrizeType::Best && (!skinPrize || skinPrize->Offer())) return;
    SetCoin();
    if (coinBurst) coinBurst->Spawn();
}

void Prize::SetCoin() {
    coin_ = Random::Range(minRange, maxRange);
    if (coinText) coinText->SetText(std::to_string(coin_));
}

void Prize::SetSpreadTarget(Ref<GameObject> target) {
    if (coinBurst) coinBurst->target = target;
}

void Prize::Claim() {
    if (skinPrize) skinPrize->Unlock();
}

DT_COMPONENT(Prize);

}  // namespace dt
