// What a component is told about a collision with another collider: who it
// is, where they touch and how fast they met. Valid during the call only.
#pragma once

#include "platform/math/Math.h"

#include <span>

namespace dt {

class Collider;
class GameObject;
class RigidBody;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};     // from the other collider towards this one
    float separation = 0;  // negative while they overlap
};

class Collision {
public:
    Collision(Collider& other, RigidBody* otherBody, const Vec3& relativeVelocity,
              std::span<const ContactPoint> contacts)
        : collider_(&other), body_(otherBody), relativeVelocity_(relativeVelocity), contacts_(contacts) {}

    Collider& collider() const { return *collider_; }
    GameObject& gameObject() const;
    RigidBody* body() const { return body_; }  // the other's, if it has one
    // The other's velocity minus this one's, as they met (before the step).
    const Vec3& relativeVelocity() const { return relativeVelocity_; }
    // Empty when the contact ends.
    std::span<const ContactPoint> contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }

private:
    Collider* collider_;
    RigidBody* body_;
    Vec3 relativeVelocity_;
    std::span<const ContactPoint> contacts_;
};

}  // namespace dt
