// The Bullet side of one rigid body: the Bullet body, whose shape is made of
// the colliders on the same object, and what it was built from. Internal to
// the physics module (includes Bullet).
#pragma once

#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace dt {

class Collider;
class PhysicsWorld;

struct BodyProxy {
    explicit BodyProxy(RigidBody& owner);

    Collider* ColliderAt(int childIndex) const;
    bool dynamic() const { return !builtKinematic; }
    // The object's pose from the Bullet body's, which sits at the centre of mass.
    void ObjectPoseFromBody(Vec3& position, Quat& rotation) const;

    RigidBody& rb;
    PhysicsWorld* world = nullptr;  // set while registered
    std::vector<Collider*> colliders;  // on the same object, in creation order
    std::vector<Collider*> parts;      // those that make its shape, in the order of the compound's children
    std::vector<Collider*> followers;  // triggers beside solid colliders: objects of their own that follow it
    int listIndex = -1;
    bool queued = false;

    std::unique_ptr<btRigidBody> body;  // made with the proxy, in the world while inWorld
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    Vec3 centreOfMass{0.0f};  // in the object's scaled space
    Vec3 scale{1.0f};
    bool builtKinematic = false;
    bool inWorld = false;
    uint64_t seenVersion = 0;
    btTransform written = btTransform::getIdentity();  // last pose written to the transform
    bool restWritten = false;                          // written since it fell asleep
    Vec3 stepVelocity{0.0f};  // at the start of the last step
    Vec3 velocity{0.0f};      // what game code set while the body was out of the world
    Vec3 angularVelocity{0.0f};
};

}  // namespace dt
