// A piece of the mountain that sinks away into the ground once it is in play
// and vanishes when it has reached its resting point.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

namespace dt {

class SinkingPiece : public Component {
public:
    float downSpeed = 0.0f;
    Ref<GameObject> restPoint;

    void OnEnable() override;
    void Update() override;

    static void Reflect(Fields<SinkingPiece>& f);

private:
    Sequence StartSinkingNextFrame();

    bool sinking = false;
};

}  // namespace dt
