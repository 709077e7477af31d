// On each pooled ice cube: the flight of a laid cube to its wall slot, where
// it grows to brick size, and the return of a knocked-out cube to the pool.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

namespace dt {

class BackCube : public Component {
public:
    Ref<GameObject> target;  // the wall slot
    float speed = 0.0f;      // units per second
    bool move = false;       // flying to target

    void Update() override;

    // Sends a knocked-out cube back to the pool after a while, unless the
    // mountain is already cleared.
    void DisableCube();
    Sequence ExampleCoroutine();

    static void Reflect(Fields<BackCube>& f);
};

}  // namespace dt
