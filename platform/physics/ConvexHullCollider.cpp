#include "platform/physics/ConvexHullCollider.h"

#include "platform/data/Registry.h"
#include "platform/physics/bullet/ColliderProxy.h"
#include "platform/physics/bullet/ConvexSolid.h"

namespace dt {

void ConvexHullCollider::Reflect(Fields<ConvexHullCollider>& f) {
    ReflectCommon(f);
    f.Field("points", &ConvexHullCollider::points).Order(-999);
}

void ConvexHullCollider::Validate(DataProblems& problems) const {
    ConvexSolid solid;
    if (!ConvexSolid::Hull(points, center(), solid))
        problems.push_back({"points", "need at least 4 points that span a volume"});
}

ConvexHullCollider::PreparedHull ConvexHullCollider::ComputeHull(const std::vector<Vec3>& points, const Vec3& center) {
    auto solid = std::make_shared<ConvexSolid>();
    if (!ConvexSolid::Hull(points, center, *solid)) return nullptr;
    return solid;
}

void ConvexHullCollider::Prepare(PreparedHull hull) { proxy()->preparedHull = std::move(hull); }

DT_COMPONENT(ConvexHullCollider);

}  // namespace dt
