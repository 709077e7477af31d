/*
 * Turns the joystick's reading into movement of the object in world space. FixedUpdate passes the
 * stick and the fixed time step to Step, which picks one move method by controllerDirection. Each
 * method reads the position afresh, so nothing is carried between steps. Step checks neither the
 * play state nor the joystick, so a direct call moves the object regardless.
 */
#include "game/controls/SmoothJoystickController.h"

#include "game/levels/GameState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Registry.h"

#include <algorithm>

namespace dt {

void SmoothJoystickController::Reflect(Fields<SmoothJoystickController>& f) {
    f.Field("controllerDirection", &SmoothJoystickController::controllerDirection)
        .Field("joystick", &SmoothJoystickController::joystick)
        .Field("moveSpeed", &SmoothJoystickController::moveSpeed)
        .Field("rotateSpeed", &SmoothJoystickController::rotateSpeed)
        .Field("range", &SmoothJoystickController::range)
        .Op("FindJoystick", &SmoothJoystickController::FindJoystick);
}

void SmoothJoystickController::FindJoystick() { joystick = gameObject().scene().FindObjectOfType<DynamicJoystick>(); }

void SmoothJoystickController::FixedUpdate() {
    // Without a joystick there is no stick to read; the object stays.
    if (!PlayState::Is(GameState::Play) || !joystick) return;
    Step(joystick->Direction(), Time::fixedDeltaTime());
}

void SmoothJoystickController::Step(Vec2 stick, float dt) {
    switch (controllerDirection) {
    case ControllerDirection::Horizontal: MoveHorizontal(stick, dt); break;
    case ControllerDirection::Vertical: MoveVertical(stick, dt); break;
    case ControllerDirection::Both: MoveJoystick(stick, dt); break;
    case ControllerDirection::Line: MoveDefaultDirection(stick, dt); break;
    }
}

void SmoothJoystickController::MoveHorizontal(Vec2 stick, float dt) {
    Vec3 p = transform().position();
    // The target lies stick.x ahead, so a step covers the smaller of the push and moveSpeed * dt:
    // at speed 10 and 0.02 s, a push of 0.1 moves 0.1 and a push of 0.5 moves 0.2.
    Vec3 target(std::clamp(p.x + stick.x, -range, range), p.y, p.z);
    transform().SetPosition(math::MoveTowards(p, target, moveSpeed * dt));
}

void SmoothJoystickController::MoveVertical(Vec2 stick, float dt) {
    Vec3 p = transform().position();
    Vec3 target(p.x, p.y, std::clamp(p.z + stick.y, -range, range));
    transform().SetPosition(math::MoveTowards(p, target, moveSpeed * dt));
}

void SmoothJoystickController::MoveJoystick(Vec2 stick, float dt) {
    Vec3 direction(stick.x, 0.0f, stick.y);
    // Below this length there is neither a turn nor a move, so LookRotation never gets a zero
    // direction.
    if (glm::length(direction) <= 0.1f) return;
    Vec3 p = transform().position();
    transform().SetRotation(math::Slerp(transform().rotation(), math::LookRotation(direction),
                                        std::clamp(rotateSpeed * dt, 0.0f, 1.0f)));
    // The share taken is of the push itself, so speed follows it: a push of 0.5 at speed 10 and
    // 0.02 s moves 0.1. No range applies here.
    transform().SetPosition(math::Lerp(p, p + direction, std::clamp(moveSpeed * dt, 0.0f, 1.0f)));
}

void SmoothJoystickController::MoveDefaultDirection(Vec2 stick, float dt) {
    float h = stick.x, v = stick.y;
    Vec3 p = transform().position();
    // The bounds are strict, so a value of exactly 0.5 counts neither as centred nor as pushed.
    auto centred = [](float value) { return value > -0.5f && value < 0.5f; };
    Vec3 target(0.0f);  // a diagonal stick heads for the world's origin
    if (v > 0.5f && centred(h)) target = Vec3(p.x, p.y, range);
    else if (v < -0.5f && centred(h)) target = Vec3(p.x, p.y, -range);
    else if (h > 0.5f && centred(v)) target = Vec3(range, p.y, p.z);
    else if (h < -0.5f && centred(v)) target = Vec3(-range, p.y, p.z);
    // A stick exactly on either axis leaves the object as it is.
    if (h == 0.0f || v == 0.0f) return;
    // At the target the difference is zero and gives no direction to face, so the rotation stays.
    if (target != p) transform().SetRotation(math::LookRotation(target - p));
    transform().SetPosition(math::MoveTowards(p, target, moveSpeed * dt));
}

DT_COMPONENT(SmoothJoystickController);

}  // namespace dt
