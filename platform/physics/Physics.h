// Questions game code asks the physics world: ray casts, its gravity, and
// which layers collide.
//
// Layer masks are signed 32-bit integers with bit n for layer n: -1 is every
// layer, ~((1 << 0) | (1 << 3)) == -10 every layer but 0 and 3.
//
// Layer collisions: every layer meets every layer until
// IgnoreLayerCollision(a, b) says otherwise. Colliders on two ignored layers
// pass through each other with no push and no contact moments, triggers
// included; a layer may ignore itself, so that, say, the pieces of broken
// blocks skip one another yet land on the ground. Ray casts see every layer
// their mask names, whatever the matrix. The matrix belongs to the engine's
// world and lasts across scene loads; a change lets touching pairs go (or
// find each other) in the next step. An object's layer is read when its
// collider first meets another, so set it before the object comes into play.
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
    RigidBody* body = nullptr;  // the collider's rigid body, if any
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

    // Whether colliders on layer1 and on layer2 touch (layers 0..31; others are ignored).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Pull on every rigid body that uses gravity; kEarthGravity at start.
    static Vec3 gravity();
    static void SetGravity(const Vec3& gravity);
};

}  // namespace dt
