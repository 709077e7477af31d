// Lights the wall zone's floor marks while the character carries cubes and
// stands outside the zone: they take a bright material and pulse, so the way
// to the wall shows without a word. Otherwise they keep their own look.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Assets.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"

#include <vector>

namespace dt {

class MeshRenderer;

class WallZoneGlow : public Component {
public:
    std::vector<Ref<MeshRenderer>> marks;  // the floor and its edges
    Asset<Material> litMaterial;
    float pulseRate = 1.2f;  // pulses per second

    bool Lit() const { return lit; }

    void Awake() override;
    void Update() override;

    static void Reflect(Fields<WallZoneGlow>& f);
    void Validate(DataProblems& problems) const;

private:
    void Light(bool on);

    std::vector<Asset<Material>> restMaterials;  // one per mark
    bool lit = false;
};

}  // namespace dt
