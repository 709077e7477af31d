// A piece of the mountain that sinks away into the ground once it is in play
// and vanishes when it has reached its resting point.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

namespace dt {

class EnableToDie : public Component {
public:
    float downSpeed = 0.0f;
    Ref<GameObject> DownPos;

    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields<EnableToDie>& f);

private:
    Sequence DelayEnable();

    bool move = false;
};

}  // namespace dt
