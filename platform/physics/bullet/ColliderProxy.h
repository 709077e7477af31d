// The Bullet side of one collider: its shape, built for its object's scale,
// and an object of its own in the world while no rigid body moves it (a
// static collider) or while it is a trigger beside solid colliders on a
// rigid body (it follows the body). Internal to the physics module.
#pragma once

#include "platform/physics/Collider.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ConvexSolid.h"

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

namespace dt {

class PhysicsWorld;
struct BodyProxy;

// What the pair filter knows of a Bullet object, in its user index 2.
enum ObjectTraits : int { kHasBody = 1, kDynamic = 2, kHasTrigger = 4 };
// Every surface grips like the default material of common engines.
inline constexpr float kFriction = 0.6f;

// Which proxy a Bullet object's user pointer holds, in its user index.
enum ObjectKind : int { kColliderObject = 0, kBodyObject = 1 };

struct ColliderProxy {
    explicit ColliderProxy(Collider& owner) : collider(owner) {}

    // Builds the shape and the solid from the collider's settings.
    void Build(const Vec3& objectScale);
    // The shape was built from the hull still held for it, and the collider
    // has not changed since: joining the world need not build it again.
    bool BuiltFromPreparedHull() const;
    // Where the shape's origin sits in the world.
    btTransform WorldFrame() const;
    // Its own object, made if need be and set up, at its place; not yet in the world.
    btCollisionObject& OwnObject(int collisionFlags, int traits);

    Collider& collider;
    PhysicsWorld* world = nullptr;  // set while registered
    BodyProxy* body = nullptr;      // the rigid body that moves it, if any
    uint32_t generation = 0;        // rises each time it leaves the world: older contacts are void
    int listIndex = -1;
    bool queued = false;            // waiting for the next Sync
    bool shapeDirty = true;

    std::unique_ptr<btCollisionShape> shape;  // null when the solid is empty
    ConvexSolid solid;                        // in the object's unscaled space, for ray casts
    std::shared_ptr<const ConvexSolid> preparedHull;  // computed ahead; dropped when the collider changes
    const ConvexSolid* builtFrom = nullptr;           // the prepared hull the shape was built from, if any
    Vec3 scale{1.0f};                         // object scale the shape was built for
    Vec3 localCentre{0.0f};                   // the shape's origin in the object's scaled space
    float volume = 0.0f;
    bool builtTrigger = false;

    std::unique_ptr<btCollisionObject> object;  // its own object
    bool inWorld = false;                       // its own object is in the world
    uint64_t seenVersion = 0;
};

}  // namespace dt
