// A collider shaped as the convex hull of points in the object's space (the
// pieces of a broken block). The points are read when the collider becomes
// active; after changing them on an active collider, call PointsChanged.
#pragma once

#include "platform/physics/Collider.h"

#include <vector>

namespace dt {

class ConvexHullCollider : public Collider {
public:
    ConvexHullCollider() : Collider(Shape::ConvexHull) {}

    std::vector<Vec3> points;
    void PointsChanged() { ShapeChanged(); }

    static void Reflect(Fields<ConvexHullCollider>& f);
    void Validate(DataProblems& problems) const;
};

}  // namespace dt
