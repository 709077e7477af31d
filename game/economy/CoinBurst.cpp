#include "game/economy/CoinBurst.h"

#include "game/economy/FlyingCoin.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace dt {

void CoinBurst::Reflect(Fields<CoinBurst>& f) {
    f.Field("spawnObject", &CoinBurst::spawnObject)
        .Field("targetObject", &CoinBurst::targetObject)
        .Field("spreadRangeX", &CoinBurst::spreadRangeX)
        .Field("spreadRangeY", &CoinBurst::spreadRangeY)
        .Field("speed", &CoinBurst::speed)
        .Field("spreadSpeed", &CoinBurst::spreadSpeed)
        .Field("startSize", &CoinBurst::startSize)
        .Field("spawnCount", &CoinBurst::spawnCount)
        .Op("Spawn", &CoinBurst::Spawn);
}

// The target may come at run time (a chest's prize sets it), the coin may not.
void CoinBurst::Validate(DataProblems& problems) const {
    if (!spawnObject)
        problems.push_back({"spawnObject", "needs the flying coin's template"});
    else if (!spawnObject->GetComponent<FlyingCoin>())
        problems.push_back({"spawnObject", "\"" + spawnObject.path + "\" carries no FlyingCoin"});
}

// Every burst of one spreader shares one pace, 8 or 9 in flight and 2 or 3
// in the spread, whatever the scene says.
void CoinBurst::Awake() {
    speed = Random::Range(8, 10);
    spreadSpeed = Random::Range(2, 4);
}

void CoinBurst::Spawn() {
    if (!spawnObject) return;
    for (int i = 0; i <= spawnCount; ++i)
        Instantiate(*spawnObject, transform().position(), math::kIdentity, &transform());
}

DT_COMPONENT(CoinBurst);

}  // namespace dt
