#include "platform/physics/bullet/ColliderProxy.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/GroundPlane.h"


#include <algorithm>
#include <cmath>

namespace dt {

namespace {
// Bullet's default margin, kept well inside small shapes.
constexpr float kMargin = 0.04f;
constexpr float kSmallest = 1e-4f;

std::unique_ptr<btCollisionShape> BoxShape(const Vec3& size, const Vec3& scale) {
    Vec3 h = glm::max(glm::abs(size * scale) * 0.5f, Vec3(kSmallest));
    auto box = std::make_unique<btBoxShape>(ToBt(h));
    box->setMargin(std::min(kMargin, 0.2f * std::min({h.x, h.y, h.z})));
    return box;
}

// Bullet rounds a hull's corners by its margin. Hulls are made while a block
// breaks, so shrinking each hull to make up for it (a hull computation per
// piece) is too slow there; a thin margin keeps the rounding to millimetres.
constexpr float kHullMargin = 0.005f;

std::unique_ptr<btCollisionShape> HullShape(const std::vector<Vec3>& corners, const Vec3& scale, const Vec3& centre) {
    std::vector<btVector3> scaled;
    scaled.reserve(corners.size());
    for (const Vec3& c : corners) scaled.push_back(ToBt(c * scale - centre));
    auto hull = std::make_unique<btConvexHullShape>(&scaled[0].x(), static_cast<int>(scaled.size()), sizeof(btVector3));
    hull->setMargin(kHullMargin);
    return hull;
}
}  // namespace

void ColliderProxy::Build(const Vec3& objectScale) {
    scale = objectScale;
    shape.reset();
    builtFrom = nullptr;
    const Vec3& center = collider.center();
    switch (collider.shape()) {
        case Collider::Shape::Box: {
            const Vec3& size = static_cast<const BoxCollider&>(collider).size();
            solid = ConvexSolid::Box(center, size);
            shape = BoxShape(size, scale);
            break;
        }
        case Collider::Shape::ConvexHull: {
            const auto& hull = static_cast<const ConvexHullCollider&>(collider);
            if (preparedHull) {
                solid = *preparedHull;
                builtFrom = preparedHull.get();
            } else if (!ConvexSolid::Hull(hull.points, center, solid)) {
                Log::Error(collider.gameObject().Path() +
                           ": ConvexHullCollider points: need at least 4 points that span a volume; it collides with "
                           "nothing");
                break;
            }
            shape = HullShape(solid.corners, scale, solid.centre * scale);
            break;
        }
        case Collider::Shape::Plane: {
            // Ray casts see a thick slab whose top face is the ground; bodies
            // meet Bullet's plane through that face. A distance search against
            // a slab this size (each resting hull, every step) was the world's
            // dearest test; against a plane a shape's lowest corners suffice.
            Vec3 size(GroundPlane::kWidth, GroundPlane::kDepth, GroundPlane::kWidth);
            solid = ConvexSolid::Box(center - Vec3(0.0f, GroundPlane::kDepth * 0.5f, 0.0f), size);
            shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), GroundPlane::kDepth * 0.5f * scale.y);
            break;
        }
    }
    localCentre = solid.centre * scale;
    volume = solid.volume * std::abs(scale.x * scale.y * scale.z);
    builtTrigger = collider.isTrigger();
    shapeDirty = false;
}

bool ColliderProxy::BuiltFromPreparedHull() const {
    return !shapeDirty && preparedHull && builtFrom == preparedHull.get() && builtTrigger == collider.isTrigger();
}

btCollisionObject& ColliderProxy::OwnObject(int collisionFlags, int traits) {
    if (!object) {
        object = std::make_unique<btCollisionObject>();
        object->setUserIndex(kColliderObject);
        object->setUserPointer(this);
        object->setFriction(kFriction);
    }
    object->setCollisionShape(shape.get());
    object->setCollisionFlags(collisionFlags | (builtTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    object->setUserIndex2(traits | (builtTrigger ? kHasTrigger : 0));
    object->setWorldTransform(WorldFrame());
    object->setInterpolationWorldTransform(object->getWorldTransform());
    return *object;
}

btTransform ColliderProxy::WorldFrame() const {
    btTransform frame = ObjectPose(collider.transform());
    frame.setOrigin(frame * ToBt(localCentre));
    return frame;
}

}  // namespace dt
