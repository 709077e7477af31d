// Scene data's say in the layer collision matrix: when its object wakes, the
// two layers stop (or start) colliding, for the rest of the run. See
// Physics::IgnoreLayerCollision.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/data/Reflect.h"

namespace dt {

class LayerCollisionRule : public Component {
public:
    int layer1 = 0;
    int layer2 = 0;
    bool ignore = true;

    static void Reflect(Fields<LayerCollisionRule>& f);
    void Validate(DataProblems& problems) const;

    void Awake() override;
};

}  // namespace dt
