// The spreader of a payout: sits at the burst point and, on Spawn, creates
// the flying coins that burst out, spread and then fly to targetObject.
// The burst only shows the payment; the wallet is credited by the caller.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class SpreadCollectable : public Component {
public:
    TemplateRef spawnObject;       // the flying coin; carries a UICoin
    Ref<GameObject> targetObject;  // where the coins land; plays "CollectableScale"
    int spreadRangeX = 0;
    int spreadRangeY = 0;
    int speed = 0;        // drawn when the spreader wakes
    int spreadSpeed = 0;  // drawn when the spreader wakes
    float startSize = 1.0f;
    int spawnCount = 0;   // Spawn makes spawnCount + 1 coins

    void Awake() override;
    void Spawn();

    static void Reflect(Fields<SpreadCollectable>& f);
    void Validate(DataProblems& problems) const;
};

}  // namespace dt
