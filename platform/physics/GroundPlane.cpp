/*
 * Registers the ground plane with just the fields shared by all colliders, since its extent is
 * constant.
 */
#include "platform/physics/GroundPlane.h"

#include "platform/data/Registry.h"

namespace dt {

void GroundPlane::Reflect(Fields<GroundPlane>& f) {
    ReflectCommon(f);
    f.Order(-999);
}

DT_COMPONENT(GroundPlane);

}  // namespace dt
