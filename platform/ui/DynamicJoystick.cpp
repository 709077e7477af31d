/*
 * Registers the joystick with the fields ReflectJoystick adds, plus its own moveThreshold.
 */
#include "platform/ui/DynamicJoystick.h"

#include "platform/data/Registry.h"

namespace dt {

void DynamicJoystick::Reflect(Fields<DynamicJoystick>& f) {
    ReflectJoystick(f);
    f.Field("moveThreshold", &DynamicJoystick::moveThreshold);
}
DT_COMPONENT(DynamicJoystick);

}  // namespace dt
