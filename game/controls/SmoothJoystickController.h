// Moves its object with the dynamic joystick, once per physics step while the
// game plays: along x, along z (both within ±range), freely on the ground
// with a smooth turn (Both), or straight to an edge of the ±range square
// (Line, which needs the stick off centre on both axes).
#pragma once

#include "game/controls/ControllerDirection.h"
#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"
#include "platform/ui/DynamicJoystick.h"

namespace dt {

class SmoothJoystickController : public Component {
public:
    ControllerDirection controllerDirection = ControllerDirection::Horizontal;
    Ref<DynamicJoystick> joystick;
    float moveSpeed = 10.0f;    // units per second; the Both mode's easing rate per second
    float rotateSpeed = 10.0f;  // the Both mode's turning rate per second
    float range = 5.0f;

    static void Reflect(Fields<SmoothJoystickController>& f);

    void FindJoystick();
    // One step of the current mode with the stick at (h, v).
    void Step(Vec2 stick, float dt);

    void FixedUpdate() override;

private:
    void MoveHorizontal(Vec2 stick, float dt);
    void MoveVertical(Vec2 stick, float dt);
    void MoveJoystick(Vec2 stick, float dt);
    void MoveDefaultDirection(Vec2 stick, float dt);
};

}  // namespace dt
