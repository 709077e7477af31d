/*
 * Reads the joystick's push as a ground heading and turns the object along a heading its caller
 * supplies. Heading and Face are separate steps, so a caller can test for an empty result before
 * turning.
 */
#include "game/controls/JoystickSteering.h"

#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/FloatingJoystick.h"

#include <cmath>

namespace dt {

void JoystickSteering::Reflect(Fields<JoystickSteering>& f) { f.Field("joystick", &JoystickSteering::joystick); }

bool JoystickSteering::FingerDown() { return Input::GetPointerHeld(); }

std::optional<Vec2> JoystickSteering::Heading() const {
    if (!FingerDown() || !joystick) return std::nullopt;
    Vec2 direction = joystick->Direction();
    // A broken reading counts as the centre.
    if (!std::isfinite(direction.x) || !std::isfinite(direction.y)) return std::nullopt;
    // A finger held at the joystick's centre changes nothing.
    if (direction.x == 0.0f && direction.y == 0.0f) return std::nullopt;
    return direction;
}

void JoystickSteering::Face(Vec2 heading) {
    Vec3 p = transform().position();
    // The point looked at shares the object's height, which keeps it from tilting up or down.
    transform().LookAt(Vec3(p.x + heading.x, p.y, p.z + heading.y));
}

DT_COMPONENT(JoystickSteering);

}  // namespace dt
