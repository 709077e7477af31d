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

// Its shape is built here too, for an unscaled object (a broken block's
// pieces carry the block's scale in their points); another scale rebuilds it.
void ConvexHullCollider::Prepare(PreparedHull hull) {
    ColliderProxy& p = *proxy();
    p.preparedHull = std::move(hull);
    if (p.preparedHull && !p.world) p.Build(Vec3(1.0f));
}

DT_COMPONENT(ConvexHullCollider);

}  // namespace dt
