// The flat ground: its top face lies through the object's position (plus its
// centre), facing the object's up, and reaches kWidth / 2 every way; below it
// is solid kDepth deep. Always static, even on an object with a rigid body.
#pragma once

#include "platform/physics/Collider.h"

namespace dt {

class GroundPlane : public Collider {
public:
    GroundPlane() : Collider(Shape::Plane) {}

    static constexpr float kWidth = 1000.0f;
    static constexpr float kDepth = 100.0f;

    static void Reflect(Fields<GroundPlane>& f);
};

}  // namespace dt
