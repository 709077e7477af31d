// A collider's solid in its object's space, before the object's scale: the
// half-spaces that bound it, its corners, its volume and its centre. Ray casts
// clip against the half-spaces; a body's centre of mass comes from the volumes.
#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace dt {

struct ConvexSolid {
    // Inside where dot(normal, x) <= offset.
    struct Plane {
        Vec3 normal;
        float offset;
    };

    std::vector<Plane> planes;
    std::vector<Vec3> corners;
    float volume = 0.0f;
    Vec3 centre{0.0f};

    static ConvexSolid Box(const Vec3& centre, const Vec3& size);
    // The hull of points; false (and an empty solid) when they span no volume.
    static bool Hull(const std::vector<Vec3>& points, const Vec3& offset, ConvexSolid& out);

    // Where origin + t·direction enters the solid, for t in [0, maxT]. A ray
    // that starts inside (or on the surface) never hits.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxT, float& t, Vec3& normal) const;
};

}  // namespace dt
