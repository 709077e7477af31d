#include "platform/ui/DynamicJoystick.h"

namespace dt {

void DynamicJoystick::Reflect(Fields<DynamicJoystick>& f) {
    ReflectJoystick(f);
    f.Field("moveThreshold", &DynamicJoystick::moveThreshold);
}
DT_COMPONENT(DynamicJoystick);

}  // namespace dt
