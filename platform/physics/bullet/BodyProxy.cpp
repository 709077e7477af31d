#include "platform/physics/bullet/BodyProxy.h"

#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ColliderProxy.h"

namespace dt {

namespace {
// Below these speeds for two seconds a body falls asleep. Bullet's resting
// stacks tremble at up to about 0.1 m/s and 0.25 rad/s; its own defaults
// (0.8, 1.0) would stop slow bodies too soon.
constexpr float kSleepLinear = 0.3f;
constexpr float kSleepAngular = 0.5f;
// A broken block's piece has one collider; most other bodies one or two.
constexpr size_t kUsualColliders = 2;
}  // namespace

// The Bullet body and room for its colliders are made with the component (a
// broken block's pieces at level load), so that joining the world is no heap
// work in the frame a body comes into play.
BodyProxy::BodyProxy(RigidBody& owner)
    : rb(owner), body(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, nullptr))) {
    body->setUserIndex(kBodyObject);
    body->setUserPointer(this);
    body->setFriction(kFriction);
    body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    colliders.reserve(kUsualColliders);
    parts.reserve(kUsualColliders);
}

Collider* BodyProxy::ColliderAt(int childIndex) const {
    if (parts.empty()) return nullptr;
    return parts[childIndex > 0 && childIndex < static_cast<int>(parts.size()) ? static_cast<size_t>(childIndex) : 0];
}

void BodyProxy::ObjectPoseFromBody(Vec3& position, Quat& rotation) const {
    const btTransform& t = body->getWorldTransform();
    rotation = glm::normalize(FromBt(t.getRotation()));
    position = FromBt(t.getOrigin()) - rotation * centreOfMass;
}

}  // namespace dt
