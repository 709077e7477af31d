// Keeps the floating joystick off while one of the full-screen panels is up
// (game over, level complete, the chest room, the skin shop): a finger there
// neither shows it nor steers, and a drag held when a panel opens lets go.
// The panels are looked at after the frame's changes, so the joystick is gone
// in the very frame a panel shows.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class FloatingJoystick;

class JoystickGate : public Component {
public:
    Ref<FloatingJoystick> joystick;
    std::vector<Ref<GameObject>> panels;

    void LateUpdate() override;

    static void Reflect(Fields<JoystickGate>& f);
};

}  // namespace dt
