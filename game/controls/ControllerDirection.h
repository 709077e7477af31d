// Which ground axes a controller's object follows: x, z, both, or straight
// lines to the edge of its square (the smooth joystick) / both (follow-finger).
#pragma once

#include "platform/data/Reflect.h"

namespace dt {

enum class ControllerDirection { Horizontal = 0, Vertical = 1, Both = 2, Line = 3 };

}  // namespace dt

DT_ENUM_VALUES(dt::ControllerDirection, {"Horizontal", 0}, {"Vertical", 1}, {"Both", 2}, {"Line", 3});
