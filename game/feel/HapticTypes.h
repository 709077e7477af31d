// The kinds of haptic feedback the game asks for.
#pragma once

#include "platform/data/Reflect.h"

#include <cstdint>

namespace dt {

enum class HapticTypes : int32_t { LightImpact = 0, MediumImpact = 1, HeavyImpact = 2, Failure = 3, Success = 4 };

}  // namespace dt

DT_ENUM_VALUES(dt::HapticTypes, {"LightImpact", 0}, {"MediumImpact", 1}, {"HeavyImpact", 2}, {"Failure", 3},
               {"Success", 4});
