// A flying ice cube: it appears at a broken block, hangs for a moment, flies
// through the block's waypoints and lands on top of the character's stack,
// where it shows the pooled cube that was added, hidden, for it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class BoxCollider;
class Player;
class RigidBody;

class FlyingCube : public Component {
public:
    Ref<RigidBody> body;
    Ref<BoxCollider> boxCollider;
    float speed = 0.0f;     // units per second
    float turnRate = 0.0f;  // degrees per second, per second since the game started

    void Update() override;

    // Begins the flight through waypoints.
    void Launch(const std::vector<Ref<GameObject>>& waypoints);

    static void Reflect(Fields<FlyingCube>& f);

private:
    Sequence HangThenFly(std::vector<Ref<GameObject>> waypoints);
    void Land();

    Ref<Player> player;
    std::vector<Ref<GameObject>> route;
    int waypoint = 0;
    int stackIndex = 0;  // the carried cube it stands for
    bool flying = false;
};

}  // namespace dt
