// The engine's physics: owns the Bullet world, mirrors the rigid bodies and
// colliders of the live scene into it, steps it in each fixed step (0.02 s)
// and reports the contacts that began, lasted or ended in that step.
//
// Each step: apply what game code changed (settings, added and removed
// components, moved transforms), step Bullet, write the dynamic bodies'
// transforms, then call the contact moments. Same inputs, same results.
#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

#include <memory>

namespace dt {

class Collider;
class RigidBody;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    // The running engine's world; null without an engine.
    static PhysicsWorld* Current();

    void FixedStep(float dt) override;

    Vec3 gravity() const;
    void SetGravity(const Vec3& gravity);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, RaycastHit& hit);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    int BodyCount() const;
    int AwakeBodyCount() const;  // dynamic bodies the world still moves

private:
    struct Impl;
    friend class Collider;
    friend class RigidBody;
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Changed(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    // A rebuild for what changes the body's kind; the rest applies at once.
    void Changed(RigidBody& body, bool rebuild);
    void Prepare(RigidBody& body);

    std::unique_ptr<Impl> impl_;
};

}  // namespace dt
