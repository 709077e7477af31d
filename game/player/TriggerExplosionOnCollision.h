// The cracking component: each hit takes health from the target block and
// shows a more cracked look at two levels; at zero the block bursts into
// pieces that an explosion blows apart, and the block releases its cubes.
// Sits on the character (its target is the block ahead) and on the dinosaur
// (its target is the ice shell, broken at once when the dinosaur wakes).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/render/Material.h"

namespace dt {

class FractureGeometry;
class Player;

class TriggerExplosionOnCollision : public Component {
public:
    Ref<FractureGeometry> Explosives;  // the target block
    Asset<Material> crackedMat01;      // health above 60
    Asset<Material> crackedMat02;      // health 1 to 60
    float Force = 0.0f;
    float Radius = 0.0f;

    // One hit by player on the target.
    void CrackCube(Player& player);
    // Breaks the target at once: no health, no cubes.
    void CrackCube();
    // Blows apart the pieces under root from the middle of the block's
    // bounds, given in root's local space.
    void Explode(GameObject& root, const Bounds& bounds);

    static void Reflect(Fields<TriggerExplosionOnCollision>& f);

private:
    void Shatter();
};

}  // namespace dt
