// A body that the physics world moves: it falls, is pushed and bumps into
// other colliders. Its shape is the colliders on its own object. A kinematic
// body is not moved by the world: it follows its transform (also when a
// parent moves it) and pushes dynamic bodies out of its way; writing its
// velocity or adding forces to it does nothing. A dynamic body writes its
// transform after each physics step; moving the transform teleports it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

#include <memory>

namespace dt {

struct BodyProxy;

enum class ForceMode {
    Force,          // newtons, spread over the next physics step
    Acceleration,   // metres per second², over the next step, whatever the mass
    Impulse,        // newton-seconds, at once
    VelocityChange  // metres per second, at once, whatever the mass
};

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vec3& angularVelocity);

    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    // A body that never turns from contacts or spin (a character stays upright);
    // its transform may still be turned in code.
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    void SetUseGravity(bool use);
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Slowing of linear and angular motion, per second.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from explosionPosition, full at the centre and falling
    // linearly to nothing at explosionRadius (0: no falloff, any distance).
    // upwardsModifier lowers the apparent centre, so the push also lifts.
    void AddExplosionForce(float explosionForce, const Vec3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Places the object at once; its body follows in the next physics step
    // (a kinematic one pushes what is in its way, a dynamic one is put there).
    void MovePosition(const Vec3& position);
    void MoveRotation(const Quat& rotation);

    // A resting body sleeps until something touches it or game code wakes it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    Vec3 worldCenterOfMass() const;

    // The physics world's record of this body.
    BodyProxy* proxy() const { return proxy_.get(); }

    static void Reflect(Fields<RigidBody>& f);
    void Validate(DataProblems& problems) const;

private:
    void OnEnable() override;
    void OnDisable() override;
    void SettingsChanged(bool rebuild);
    // The Bullet body with every pending change applied, or null outside the world.
    BodyProxy* Ready() const;

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    std::unique_ptr<BodyProxy> proxy_;
};

}  // namespace dt
