// Steering by one finger on the floating joystick: while the finger is down
// and off the joystick's centre, the heading on the ground is the direction
// it pushes. The character and the ridden dinosaur read the finger through
// this one rule, so a finger moves both the same way; each then moves at its
// own speed and in its own way.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

#include <optional>

namespace dt {

class FloatingJoystick;

class JoystickSteering : public Component {
public:
    Ref<FloatingJoystick> joystick;

    // Whether a finger is on the screen at all.
    static bool FingerDown();
    // The heading (x along world x, y along world z) while the finger is down
    // and off the joystick's centre; nothing otherwise. How far the joystick
    // is pushed does not count.
    std::optional<Vec2> Heading() const;
    // Turns the object to face heading, level with the ground.
    void Face(Vec2 heading);

    static void Reflect(Fields<JoystickSteering>& f);
};

}  // namespace dt
