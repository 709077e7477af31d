/*
 * Registers a component with no fields or behaviour of its own.
 */
#include "game/feel/EffectsMarker.h"

#include "platform/data/Registry.h"

namespace dt {

void EffectsMarker::Reflect(Fields<EffectsMarker>&) {}

DT_COMPONENT(EffectsMarker);

}  // namespace dt
