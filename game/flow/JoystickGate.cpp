/*
 * Works out afresh each frame whether the joystick may be on, from the panels' active state alone,
 * so no panel has to report opening or closing.
 */
#include "game/flow/JoystickGate.h"

#include "platform/data/Registry.h"
#include "platform/ui/FloatingJoystick.h"

#include <algorithm>

namespace dt {

void JoystickGate::Reflect(Fields<JoystickGate>& f) {
    f.Field("joystick", &JoystickGate::joystick).Field("panels", &JoystickGate::panels);
}

void JoystickGate::LateUpdate() {
    if (!joystick) return;
    // Unset entries count as closed.
    bool open = std::none_of(panels.begin(), panels.end(), [](const Ref<GameObject>& p) { return p && p->activeInHierarchy(); });
    if (joystick->enabled() != open) joystick->SetEnabled(open);
}

DT_COMPONENT(JoystickGate);

}  // namespace dt
