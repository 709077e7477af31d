#include "game/player/TriggerExplosionOnCollision.h"

#include "game/player/IceTrigger.h"
#include "game/player/Player.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/fracture/FractureGeometry.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace dt {

namespace {
// Above this health a hit block shows the first cracked look.
constexpr int kFirstCrackHealth = 61;
}  // namespace

void TriggerExplosionOnCollision::Reflect(Fields<TriggerExplosionOnCollision>& f) {
    void (TriggerExplosionOnCollision::*shatter)() = &TriggerExplosionOnCollision::CrackCube;
    f.Field("Explosives", &TriggerExplosionOnCollision::Explosives)
        .Field("crackedMat01", &TriggerExplosionOnCollision::crackedMat01)
        .Field("crackedMat02", &TriggerExplosionOnCollision::crackedMat02)
        .Field("Force", &TriggerExplosionOnCollision::Force)
        .Field("Radius", &TriggerExplosionOnCollision::Radius)
        .Op("CrackCube", shatter);
}

void TriggerExplosionOnCollision::CrackCube(Player& player) {
    if (!Explosives) return;
    Explosives->health -= player.punchingIceDamage;
    if (Explosives->health > 0) {
        if (MeshRenderer* look = Explosives->GetComponent<MeshRenderer>())
            look->SetMaterial(Explosives->health >= kFirstCrackHealth ? crackedMat01 : crackedMat02);
        return;
    }
    Shatter();
    // Only a hit of the swing still under way releases cubes.
    if (player.iceTrigger) player.iceTrigger->IceCubeIns();
}

void TriggerExplosionOnCollision::CrackCube() {
    if (Explosives) Shatter();
}

void TriggerExplosionOnCollision::Shatter() {
    if (!Explosives || !Explosives->gameObject().activeSelf()) return;
    std::optional<FractureHandle> broken = Explosives->Fracture();
    if (!broken) return;
    // Pieces are cut when the level loads, so they are in place by now; a
    // frame never waits for them.
    if (!broken->IsComplete()) {
        Log::Error(Explosives->gameObject().Path() + ": pieces not ready when the block broke");
        return;
    }
    GameObject* root = broken->root();
    if (!root) return;
    // The pieces of a block this object carries (the dinosaur's shell) stay
    // where it broke rather than ride along when it walks off.
    if (root->transform().IsChildOf(transform())) root->transform().SetParent(transform().parent());
    Explode(*root, broken->bounds());
}

void TriggerExplosionOnCollision::Explode(GameObject& root, const Bounds& bounds) {
    Vec3 center = root.transform().TransformPoint(bounds.center);
    for (Transform* child : root.transform().children())
        if (RigidBody* body = child->gameObject().GetComponent<RigidBody>())
            body->AddExplosionForce(Force, center, Radius, 0.0f, ForceMode::Force);
}

DT_COMPONENT(TriggerExplosionOnCollision);

}  // namespace dt
