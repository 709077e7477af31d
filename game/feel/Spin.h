// Spins an object about its own axes: a pickup coin, a key icon. Turns run in
// the order right, up, forward, each about the axis as the turn before left it.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

#include <cstdint>

namespace dt {

class Spin : public Component {
public:
    bool x = false;
    bool y = false;
    bool z = false;
    bool reverse = false;
    int32_t speed = 0;  // degrees per second

    static void Reflect(Fields<Spin>& f);

    // After the frame updates, so a spin adds to whatever else turned the object.
    void LateUpdate() override;
};

}  // namespace dt
