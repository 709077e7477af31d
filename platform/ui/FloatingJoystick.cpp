#include "platform/ui/FloatingJoystick.h"

namespace dt {

void FloatingJoystick::Reflect(Fields<FloatingJoystick>& f) { ReflectJoystick(f); }
DT_COMPONENT(FloatingJoystick);

}  // namespace dt
