// Our vectors, rotations and placements as Bullet's, and back. Internal to
// the physics module (includes Bullet).
#pragma once

#include "platform/core/Transform.h"
#include "platform/math/Math.h"

#include <LinearMath/btTransform.h>

namespace dt {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// Where an object is, without its scale.
inline btTransform ObjectPose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

}  // namespace dt
