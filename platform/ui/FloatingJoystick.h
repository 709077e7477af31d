// The joystick whose base stays where the press began (see Joystick.h).
#pragma once

#include "platform/ui/Joystick.h"

namespace dt {

class FloatingJoystick : public Joystick {
public:
    FloatingJoystick() : Joystick(nullptr) {}
    static void Reflect(Fields<FloatingJoystick>& f);
};

}  // namespace dt
