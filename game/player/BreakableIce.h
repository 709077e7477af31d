// The cracking component: each hit takes health from the target block and
// shows a more cracked look at two levels; at zero the block bursts into
// pieces that a blast blows apart. Sits on the character (its target is the
// block ahead) and on the dinosaur (its target is the ice shell, broken at
// once when the dinosaur wakes).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"

namespace dt {

class FractureGeometry;

class BreakableIce : public Component {
public:
    Ref<FractureGeometry> target;         // the block being cracked
    Asset<Material> firstCrackMaterial;   // health above 60
    Asset<Material> secondCrackMaterial;  // health 1 to 60
    float blastForce = 0.0f;
    float blastRadius = 0.0f;

    // One hit on the target; true when the target's health is gone (it
    // breaks unless it broke before).
    bool Hit(int damage);
    // Breaks the target at once, whatever its health.
    void BreakAtOnce();
    // Blows apart the pieces under root from the middle of the block's
    // bounds, given in root's local space.
    void Blast(GameObject& root, const Bounds& bounds);

    static void Reflect(Fields<BreakableIce>& f);

private:
    void Shatter();
};

}  // namespace dt
