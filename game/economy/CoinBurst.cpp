#include "game/economy/CoinBurst.h"

#include "game/economy/FlyingCoin.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/Registry.h"

#include <algorithm>

namespace dt {

void CoinBurst::Reflect(Fields<CoinBurst>& f) {
    f.Field("coinTemplate", &CoinBurst::coinTemplate)
        .Field("target", &CoinBurst::target)
        .Field("spreadRangeX", &CoinBurst::spreadRangeX)
        .Field("spreadRangeY", &CoinBurst::spreadRangeY)
        .Field("startSize", &CoinBurst::startSize)
        .Field("spawnCount", &CoinBurst::spawnCount)
        .Op("Spawn", &CoinBurst::Spawn);
}

// The target may come at run time (a chest's prize sets it), the coin may not.
void CoinBurst::Validate(DataProblems& problems) const {
    if (!coinTemplate)
        problems.push_back({"coinTemplate", "needs the flying coin's template"});
    else if (!coinTemplate->GetComponent<FlyingCoin>())
        problems.push_back({"coinTemplate", "\"" + coinTemplate.path + "\" carries no FlyingCoin"});
}

// Every burst of one spreader shares one pace, 8 or 9 in flight and 2 or 3
// in the spread.
void CoinBurst::Awake() {
    speed_ = Random::Range(8, 10);
    spreadSpeed_ = Random::Range(2, 4);
}

void CoinBurst::Spawn() {
    if (!coinTemplate) return;
    landed_ = 0;
    for (int i = 0; i <= spawnCount; ++i)
        Instantiate(*coinTemplate, transform().position(), math::kIdentity, &transform());
}

float CoinBurst::LandingPitch() { return 1.0f + 0.03f * static_cast<float>(std::min(landed_++, 30)); }

DT_COMPONENT(CoinBurst);

}  // namespace dt
