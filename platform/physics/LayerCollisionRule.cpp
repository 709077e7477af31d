/*
 * Takes a pair of layers from scene data and, on Awake, writes it into the physics world's layer
 * matrix.
 */
#include "platform/physics/LayerCollisionRule.h"

#include "platform/data/Registry.h"
#include "platform/physics/Physics.h"

namespace dt {

void LayerCollisionRule::Reflect(Fields<LayerCollisionRule>& f) {
    // Before the colliders of the same scene meet anything.
    f.Order(-1000)
        .Field("layer1", &LayerCollisionRule::layer1)
        .Field("layer2", &LayerCollisionRule::layer2)
        .Field("ignore", &LayerCollisionRule::ignore);
}

void LayerCollisionRule::Validate(DataProblems& problems) const {
    if (layer1 < 0 || layer1 > 31) problems.push_back({"layer1", "must be a layer, 0 to 31"});
    if (layer2 < 0 || layer2 > 31) problems.push_back({"layer2", "must be a layer, 0 to 31"});
}

// The order of the two layers does not matter, as the world sets both entries; a layer outside 0
// to 31 changes nothing.
void LayerCollisionRule::Awake() { Physics::IgnoreLayerCollision(layer1, layer2, ignore); }

DT_COMPONENT(LayerCollisionRule);

}  // namespace dt
