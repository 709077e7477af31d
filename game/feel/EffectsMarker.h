// Marks the object that holds a level's particle effects; it does nothing.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

class EffectsMarker : public Component {
public:
    static void Reflect(Fields<EffectsMarker>& f);
};

}  // namespace dt
