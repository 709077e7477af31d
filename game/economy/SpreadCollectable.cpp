#include "game/economy/SpreadCollectable.h"

#include "game/economy/UICoin.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/Registry.h"

namespace dt {

void SpreadCollectable::Reflect(Fields<SpreadCollectable>& f) {
    f.Field("spawnObject", &SpreadCollectable::spawnObject)
        .Field("targetObject", &SpreadCollectable::targetObject)
        .Field("spreadRangeX", &SpreadCollectable::spreadRangeX)
        .Field("spreadRangeY", &SpreadCollectable::spreadRangeY)
        .Field("speed", &SpreadCollectable::speed)
        .Field("spreadSpeed", &SpreadCollectable::spreadSpeed)
        .Field("startSize", &SpreadCollectable::startSize)
        .Field("spawnCount", &SpreadCollectable::spawnCount)
        .Op("Spawn", &SpreadCollectable::Spawn);
}

// The target may come at run time (a chest's prize sets it), the coin may not.
void SpreadCollectable::Validate(DataProblems& problems) const {
    if (!spawnObject)
        problems.push_back({"spawnObject", "needs the flying coin's template"});
    else if (!spawnObject->GetComponent<UICoin>())
        problems.push_back({"spawnObject", "\"" + spawnObject.path + "\" carries no UICoin"});
}

// Every burst of one spreader shares one pace, 8 or 9 in flight and 2 or 3
// in the spread, whatever the scene says.
void SpreadCollectable::Awake() {
    speed = Random::Range(8, 10);
    spreadSpeed = Random::Range(2, 4);
}

void SpreadCollectable::Spawn() {
    if (!spawnObject) return;
    for (int i = 0; i <= spawnCount; ++i)
        Instantiate(*spawnObject, transform().position(), math::kIdentity, &transform());
}

DT_COMPONENT(SpreadCollectable);

}  // namespace dt
