// Questions game code asks the physics world: ray casts, and its gravity.
//
// Layer masks are signed 32-bit integers with bit n for layer n: -1 is every
// layer, ~((1 << 0) | (1 << 3)) == -10 every layer but 0 and 3.
#pragma once

#include "platform/math/Math.h"

#include <limits>

namespace dt {

class Collider;
class GameObject;
class RigidBody;

// What a ray hit; the pointers stay valid until the end of the frame.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    RigidBody* rigidbody = nullptr;  // the collider's rigid body, if any
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static inline const Vec3 kEarthGravity{0.0f, -9.81f, 0.0f};

    // The first collider along the ray within maxDistance on a layer in
    // layerMask, triggers included. A collider the ray starts inside is not hit.
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kAllLayers);
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit) {
        return Raycast(origin, direction, hit, maxDistance, layerMask);
    }

    // Pull on every rigid body that uses gravity; kEarthGravity at start.
    static Vec3 gravity();
    static void SetGravity(const Vec3& gravity);
};

}  // namespace dt
