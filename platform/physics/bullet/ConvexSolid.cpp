/*
 * Builds convex solids from a box or from Bullet's hull of a point set, and clips rays against
 * them. Both builders store planes with outward normals, and Raycast depends on that: the sign of
 * a normal against the ray tells whether the ray enters or leaves through that plane. Hull derives
 * volume and centre from the same faces that give the planes.
 */
#include "platform/physics/bullet/ConvexSolid.h"

#include <LinearMath/btConvexHullComputer.h>

#include <cmath>

namespace dt {

ConvexSolid ConvexSolid::Box(const Vec3& centre, const Vec3& size) {
    ConvexSolid s;
    s.planes.reserve(6);
    s.corners.reserve(8);
    // A negative size gives the same box as a positive one.
    Vec3 h = glm::abs(size) * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {1.0f, -1.0f}) {
            Vec3 n(0.0f);
            n[axis] = side;
            // With centre 2 and half size 1 on x, the offsets are 3 for +x and -1 for -x, which
            // means 1 <= x <= 3.
            s.planes.push_back({n, side * centre[axis] + h[axis]});
        }
    // The bits of i pick the signs: 5 is +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        s.corners.push_back(centre + Vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
    s.volume = 8.0f * h.x * h.y * h.z;
    s.centre = centre;
    return s;
}

bool ConvexSolid::Hull(const std::vector<Vec3>& points, const Vec3& offset, ConvexSolid& out) {
    out = {};
    if (points.size() < 4) return false;
    btConvexHullComputer hull;
    hull.compute(&points[0].x, sizeof(Vec3), static_cast<int>(points.size()), 0.0f, 0.0f);
    if (hull.faces.size() < 4) return false;

    out.corners.reserve(static_cast<size_t>(hull.vertices.size()));
    out.planes.reserve(static_cast<size_t>(hull.faces.size()));
    Vec3 mean(0.0f);
    for (int i = 0; i < hull.vertices.size(); ++i) {
        const btVector3& v = hull.vertices[i];
        out.corners.emplace_back(v.x() + offset.x, v.y() + offset.y, v.z() + offset.z);
        mean += out.corners.back();
    }
    // The mean lies within the hull, so it serves as the tip of every tetrahedron and as the inner
    // side when normals are turned.
    mean /= static_cast<float>(out.corners.size());

    // Each face is a planar polygon: its plane bounds the solid, and the fan of
    // triangles from the mean point gives the volume and its centre.
    Vec3 weighted(0.0f);
    for (int f = 0; f < hull.faces.size(); ++f) {
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        Vec3 a = out.corners[static_cast<size_t>(first->getSourceVertex())];
        Vec3 areaNormal(0.0f);
        // Starts at the second edge and stops at the one that returns to a, so a face of four
        // corners gives two triangles.
        for (const btConvexHullComputer::Edge* e = first->getNextEdgeOfFace();
             e->getTargetVertex() != first->getSourceVertex(); e = e->getNextEdgeOfFace()) {
            Vec3 b = out.corners[static_cast<size_t>(e->getSourceVertex())];
            Vec3 c = out.corners[static_cast<size_t>(e->getTargetVertex())];
            Vec3 cross = glm::cross(b - a, c - a);
            areaNormal += cross;
            float tet = glm::dot(a - mean, glm::cross(b - mean, c - mean)) / 6.0f;
            out.volume += std::abs(tet);
            // A tetrahedron's centre is the average of its four corners; weighting by volume makes
            // the sum divisible by the total below.
            weighted += std::abs(tet) * (a + b + c + mean) * 0.25f;
        }
        float len = glm::length(areaNormal);
        if (len <= 0.0f) continue;
        Vec3 n = areaNormal / len;
        if (glm::dot(n, a - mean) < 0.0f) n = -n;  // outwards, whatever the winding
        out.planes.push_back({n, glm::dot(n, a)});
    }
    // Flat input ends here, which also keeps the division below away from zero.
    if (out.volume <= 1e-9f || out.planes.size() < 4) {
        out = {};
        return false;
    }
    out.centre = weighted / out.volume;
    return true;
}

// Narrows [enter, leave] plane by plane. For a box with 1 <= x <= 3 and a ray from 0 along +x, the
// -x plane sets enter to 1 and the +x plane sets leave to 3, so t is 1 and the normal is -x. The
// direction need not have unit length; t counts in multiples of it. On a miss, t and normal are
// left alone.
bool ConvexSolid::Raycast(const Vec3& origin, const Vec3& direction, float maxT, float& t, Vec3& normal) const {
    float enter = 0.0f, leave = maxT;
    int entering = -1;
    bool outside = false;
    for (size_t i = 0; i < planes.size(); ++i) {
        const Plane& p = planes[i];
        float gap = p.offset - glm::dot(p.normal, origin);  // < 0: origin outside this plane
        float along = glm::dot(p.normal, direction);
        if (gap < 0.0f) outside = true;
        if (along == 0.0f) {
            if (gap < 0.0f) return false;  // parallel, and outside
            continue;
        }
        float at = gap / along;
        if (along < 0.0f) {
            if (at > enter || entering < 0) {
                enter = std::max(at, 0.0f);
                entering = static_cast<int>(i);
            }
        } else {
            leave = std::min(leave, at);
        }
        if (enter > leave) return false;
    }
    // Without the outside test, a ray starting inside could report a hit at t = 0.
    if (!outside || entering < 0 || enter > leave) return false;
    t = enter;
    normal = planes[static_cast<size_t>(entering)].normal;
    return true;
}

}  // namespace dt
