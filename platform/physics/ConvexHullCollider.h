// A collider shaped as the convex hull of points in the object's space (the
// pieces of a broken block). The points are read when the collider becomes
// active; after changing them on an active collider, call PointsChanged.
// Finding the hull is the dear part: ComputeHull does it ahead, on any
// thread, and Prepare hands the result over, so that the collider comes into
// play without that work (pieces cut at load and shown in a busy frame).
#pragma once

#include "platform/physics/Collider.h"

#include <memory>
#include <vector>

namespace dt {

struct ConvexSolid;

class ConvexHullCollider : public Collider {
public:
    ConvexHullCollider() : Collider(Shape::ConvexHull) {}

    std::vector<Vec3> points;
    void PointsChanged() { ShapeChanged(); }

    using PreparedHull = std::shared_ptr<const ConvexSolid>;
    // The hull of points around center; empty when they span no volume.
    static PreparedHull ComputeHull(const std::vector<Vec3>& points, const Vec3& center = Vec3(0.0f));
    // Takes a hull computed from this collider's points and center; a later
    // change of either (PointsChanged, SetCenter) drops it.
    void Prepare(PreparedHull hull);

    static void Reflect(Fields<ConvexHullCollider>& f);
    void Validate(DataProblems& problems) const;
};

}  // namespace dt
