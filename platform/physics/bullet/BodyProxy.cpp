#include "platform/physics/bullet/BodyProxy.h"

#include "platform/physics/bullet/BulletMath.h"

namespace dt {

BodyProxy::BodyProxy(RigidBody& owner) : rb(owner) {}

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
