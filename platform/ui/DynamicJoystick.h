// The joystick whose base follows the finger once it is dragged beyond
// moveThreshold × radius (see Joystick.h).
#pragma once

#include "platform/ui/Joystick.h"

namespace dt {

class DynamicJoystick : public Joystick {
public:
    float moveThreshold = 1.0f;  // in radii

    DynamicJoystick() : Joystick(&moveThreshold) {}
    static void Reflect(Fields<DynamicJoystick>& f);
};

}  // namespace dt
