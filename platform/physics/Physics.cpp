/*
 * Forwards static calls to the current engine's physics world; without one, questions get a
 * default answer and setters do nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace dt {

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->Raycast(origin, direction, maxDistance, layerMask, hit);
}

Vec3 Physics::gravity() {
    PhysicsWorld* world = PhysicsWorld::Current();
    // The fallback equals the gravity a new world starts with.
    return world ? world->gravity() : kEarthGravity;
}

void Physics::SetGravity(const Vec3& gravity) {
    // Without a world the value is dropped, not kept for a later one.
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    PhysicsWorld* world = PhysicsWorld::Current();
    return world && world->GetIgnoreLayerCollision(layer1, layer2);
}

}  // namespace dt
