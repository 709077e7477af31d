// One rotation shake about the up axis when the object starts: something that
// wakes up. The dinosaur breaking out of its ice shakes the same way.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

class WobbleOnStart : public Component {
public:
    static void Reflect(Fields<WobbleOnStart>& f);
    void Start() override;

    // 2.5 s of ±15° about the up axis, fading out; ends silently with owner's object.
    static void Wobble(Transform& target, Component* owner);
};

}  // namespace dt
