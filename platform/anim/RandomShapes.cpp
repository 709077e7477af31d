/*
 * Turns draws from Random into directions and points: one cap sampler serves both the whole sphere
 * and the cone, which turns the cap from +z onto its axis.
 */
#include "platform/anim/RandomShapes.h"

#include "platform/core/Random.h"

#include <cmath>

namespace dt {

namespace {
// Evenly over the cap where the angle from +z is at most halfAngle.
Vec3 OnCap(float cosLimit) {
    float z = Random::Range(cosLimit, 1.0f);
    float a = Random::Range(0.0f, 2.0f * math::kPi);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

Vec3 RandomOnUnitSphere() { return OnCap(-1.0f); }

// The cube root spreads the points evenly by volume: half the radius holds an eighth of them.
Vec3 RandomInUnitSphere() { return RandomOnUnitSphere() * std::cbrt(Random::value()); }

Vec3 RandomInCone(const Vec3& axis, float halfAngle) {
    Vec3 local = OnCap(std::cos(std::clamp(halfAngle, 0.0f, 180.0f) * math::kDeg2Rad));
    // Crossing with a fixed axis well away from this one keeps the product from vanishing before
    // it is normalised.
    Vec3 u = glm::normalize(glm::cross(axis, std::abs(axis.x) < 0.9f ? math::kRight : math::kUp));
    Vec3 v = glm::cross(axis, u);
    return u * local.x + v * local.y + axis * local.z;
}

}  // namespace dt
