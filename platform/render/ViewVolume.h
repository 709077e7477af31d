// The six planes of what a view-projection matrix sees (a camera's frustum
// or the light's box): drawing skips what lies wholly outside.
#pragma once

#include "platform/math/Math.h"

#include <array>

namespace dt {

class ViewVolume {
public:
    ViewVolume() = default;
    explicit ViewVolume(const Mat4& viewProj);
    // False only when the sphere lies wholly outside one of the planes.
    bool Overlaps(const Vec3& centre, float radius) const;

private:
    std::array<Vec4, 6> planes_{};  // xyz: unit normal pointing in; w: offset
};

}  // namespace dt
