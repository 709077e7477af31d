// Random points and directions from the game's seeded random source.
#pragma once

#include "platform/math/Math.h"

namespace dt {

Vec3 RandomOnUnitSphere();
Vec3 RandomInUnitSphere();
// A direction at most halfAngle degrees away from axis (a unit vector), spread evenly.
Vec3 RandomInCone(const Vec3& axis, float halfAngle);

}  // namespace dt
