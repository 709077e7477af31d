// Where a click on a bound button lands: the "click" script action and the
// autoplay bot both press there.
#pragma once

#include "platform/math/Math.h"

#include <string>

namespace dt {

// Lays the canvases out and finds the screen centre of the first active,
// interactable button bound to op (with arg, when given); "" when found,
// else why not.
std::string FindBoundButtonCenter(const std::string& op, const int* arg, Vec2& center);

}  // namespace dt
