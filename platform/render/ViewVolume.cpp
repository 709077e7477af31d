#include "platform/render/ViewVolume.h"

namespace dt {

ViewVolume::ViewVolume(const Mat4& m) {
    // Each plane is the last row of the matrix plus or minus one of the others.
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    for (int axis = 0; axis < 3; ++axis) {
        planes_[axis * 2] = row(3) + row(axis);
        planes_[axis * 2 + 1] = row(3) - row(axis);
    }
    for (Vec4& p : planes_) {
        float length = glm::length(Vec3(p));
        if (length > 0) p /= length;
    }
}

bool ViewVolume::Overlaps(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace dt
