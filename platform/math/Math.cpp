/*
 * Implements the colour, box, motion and rotation helpers as functions without shared state.
 * Interpolation factors are clamped to 0..1, and the stepping functions return the target itself
 * once it is within reach, so they do not overshoot. Angles are degrees at the interface and
 * radians inside; Euler and EulerAngles share one rotation order and must change together.
 */
#include "platform/math/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace dt {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::FromHex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

// Absolute values add up each axis's reach, so the new box holds every corner. A 2 by 2 square
// turned 45 degrees about z gets half extents of 0.707 + 0.707 = 1.414.
Bounds Bounds::Transformed(const Mat4& m) const {
    Vec3 h = size * 0.5f;
    // The box's half extents along each axis of the new space.
    Vec3 e = glm::abs(Vec3(m[0])) * h.x + glm::abs(Vec3(m[1])) * h.y + glm::abs(Vec3(m[2])) * h.z;
    return {Vec3(m * Vec4(center, 1.0f)), e * 2.0f};
}

// A default Bounds already contains the origin; to enclose points alone, start with center at the
// first one.
void Bounds::Encapsulate(const Vec3& p) {
    Vec3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
    center = (lo + hi) * 0.5f;
    size = hi - lo;
}

namespace math {

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}

float EaseInOut(float t) {
    t = Clamp01(t);
    return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
}

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance) {
    Vec3 d = to - from;
    float len = glm::length(d);
    if (len <= maxDistance || len == 0.0f) return to;
    return from + d / len * maxDistance;
}

Step StepTowards(const Vec3& from, const Vec3& to, float maxDistance, float arrival) {
    Vec3 p = MoveTowards(from, to, maxDistance);
    // The test is strict, so an arrival of 0 never reports arrival, even exactly at the target.
    return {p, Distance(p, to) < arrival};
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float Distance(const Vec3& a, const Vec3& b) { return glm::length(b - a); }

Quat Euler(const Vec3& degrees) {
    Quat qx = glm::angleAxis(degrees.x * kDeg2Rad, kRight);
    Quat qy = glm::angleAxis(degrees.y * kDeg2Rad, kUp);
    Quat qz = glm::angleAxis(degrees.z * kDeg2Rad, kForward);
    return qy * qx * qz;
}

Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }

static float Wrap360(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself, which the range excludes.
    if (deg >= 360.0f - 1e-4f) deg = 0.0f;
    return deg;
}

Vec3 EulerAngles(const Quat& q) {
    // Inverse of Euler(): R = Ry * Rx * Rz.
    Mat4 m = glm::mat4_cast(glm::normalize(q));
    float sx = -m[2][1];  // row 1, column 2
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // With x near 90 or -90, y and z turn about the same axis and only their combination can be
    // recovered. z becomes 0 and y takes it all: Euler(90, 30, 10) reads back as about (90, 20,
    // 0).
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat AngleAxis(float degrees, const Vec3& axis) {
    float len = glm::length(axis);
    if (len == 0.0f) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return kIdentity;
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: pick any right vector.
        r = glm::cross(std::abs(f.x) < 0.9f ? kRight : kForward, f);
        // With f and up both +y, the first cross gives +z and this one +x, so right stays +x.
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap keeps rounding from
    // pushing acos out of its domain.
    float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle == 0.0f) return to;
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat TurnTowards(const Quat& from, const Vec3& direction, float maxDegrees) {
    // Without this, LookRotation's identity fallback would turn the object towards +z.
    if (direction == Vec3(0.0f)) return from;
    return RotateTowards(from, LookRotation(direction), maxDegrees);
}

Quat Normalize(const Quat& q) { return glm::normalize(q); }

// Scaling the rotation's columns applies scale first, along the object's own axes, then rotation,
// then position. The rotation must be of unit length.
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace math
}  // namespace dt
