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

class IceCubeObject : public Component {
public:
    Ref<RigidBody> rb;
    Ref<BoxCollider> boxCollider;
    float speed = 0.0f;        // units per second
    float rotateSpeed = 0.0f;  // degrees per second, per second since the game started

    void Update() override;

    // Begins the flight through roundPos.
    void StartMove(const std::vector<Ref<GameObject>>& roundPos);
    Sequence ExampleCoroutine(std::vector<Ref<GameObject>> roundPos);

    static void Reflect(Fields<IceCubeObject>& f);

private:
    void Land();

    Ref<Player> player;
    std::vector<Ref<GameObject>> myPositions;
    int index = 0;
    int listIndex = 0;
    bool move = false;
};

}  // namespace dt
