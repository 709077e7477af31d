/*
 * Registers the joystick with just the fields that ReflectJoystick adds.
 */
#include "platform/ui/FloatingJoystick.h"

#include "platform/data/Registry.h"

namespace dt {

void FloatingJoystick::Reflect(Fields<FloatingJoystick>& f) { ReflectJoystick(f); }
DT_COMPONENT(FloatingJoystick);

}  // namespace dt
