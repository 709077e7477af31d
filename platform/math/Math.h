// Vectors, quaternions and colours, with the helpers that game code uses for
// motion: move towards, rotate towards, look rotation, angles in degrees.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <limits>
#include <cmath>

namespace dt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t);
    static Color FromHex(unsigned rgb, float alpha = 1.0f);
};

struct Bounds {
    Vec3 center{0.0f};
    Vec3 size{0.0f};
    Vec3 Min() const { return center - size * 0.5f; }
    Vec3 Max() const { return center + size * 0.5f; }
    void Encapsulate(const Vec3& p);
    // The box around this one after m moves, turns and scales it.
    Bounds Transformed(const Mat4& m) const;
};

// A half-line from origin along direction (unit length): picking and ray casts.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};
inline const Quat kIdentity{1, 0, 0, 0};

// a + b, held at the ends of int instead of wrapping: counters that are saved
// never turn negative.
inline int SaturatingAdd(int a, int b) {
    int sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float from, float to, float maxDelta) {
    return std::abs(to - from) <= maxDelta ? to : from + std::copysign(maxDelta, to - from);
}
float SmoothStep(float from, float to, float t);
float EaseInOut(float t);

Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxDistance);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Distance(const Vec3& a, const Vec3& b);
// One step of a mover: at most maxDistance from `from` towards `to`; it has
// arrived once the step ends closer to `to` than `arrival`.
struct Step {
    Vec3 position;
    bool arrived;
};
Step StepTowards(const Vec3& from, const Vec3& to, float maxDistance, float arrival);

// Rotation from Euler angles in degrees, applied z, then x, then y (yaw last),
// the usual order for game engines with y up.
Quat Euler(const Vec3& degrees);
Quat Euler(float x, float y, float z);
Vec3 EulerAngles(const Quat& q);  // degrees, each in [0, 360)
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +z points along forward and whose +y is as close to up as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
Quat Slerp(const Quat& a, const Quat& b, float t);
float Angle(const Quat& a, const Quat& b);  // degrees
// Turns from towards to by at most maxDegrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Turns from towards facing along direction (+y up) by at most maxDegrees;
// with no direction to face it stays as it is.
Quat TurnTowards(const Quat& from, const Vec3& direction, float maxDegrees);
Quat Normalize(const Quat& q);

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace dt
