#include "game/player/BreakableIce.h"

#include "platform/audio/Audio.h"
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

void BreakableIce::Reflect(Fields<BreakableIce>& f) {
    f.Field("target", &BreakableIce::target)
        .Field("firstCrackMaterial", &BreakableIce::firstCrackMaterial)
        .Field("secondCrackMaterial", &BreakableIce::secondCrackMaterial)
        .Field("blastForce", &BreakableIce::blastForce)
        .Field("blastRadius", &BreakableIce::blastRadius)
        .Op("BreakAtOnce", &BreakableIce::BreakAtOnce);
}

bool BreakableIce::Hit(int damage) {
    if (!target) return false;
    Audio::Play("ice.hit");
    target->health -= damage;
    if (target->health > 0) {
        if (MeshRenderer* look = target->GetComponent<MeshRenderer>()) {
            const bool first = target->health >= kFirstCrackHealth;
            const Asset<Material>& cracked = first ? firstCrackMaterial : secondCrackMaterial;
            if (cracked && look->material() != cracked) Audio::Play(first ? "ice.crack" : "ice.crack2");
            look->SetMaterial(cracked);
        }
        return false;
    }
    Shatter();
    return true;
}

void BreakableIce::BreakAtOnce() {
    if (target) Shatter();
}

void BreakableIce::Shatter() {
    if (!target || !target->gameObject().activeSelf()) return;
    std::optional<FractureHandle> broken = target->Fracture();
    if (!broken) return;
    // Pieces are cut when the level loads, so they are in place by now; a
    // frame never waits for them.
    if (!broken->IsComplete()) {
        Log::Error(target->gameObject().Path() + ": pieces not ready when the block broke");
        return;
    }
    GameObject* root = broken->root();
    if (!root) return;
    Audio::Play("ice.burst");
    // The pieces of a block this object carries (the dinosaur's shell) stay
    // where it broke rather than ride along when it walks off.
    if (root->transform().IsChildOf(transform())) root->transform().SetParent(transform().parent());
    Blast(*root, broken->bounds());
}

void BreakableIce::Blast(GameObject& root, const Bounds& bounds) {
    Vec3 center = root.transform().TransformPoint(bounds.center);
    for (Transform* child : root.transform().children())
        if (RigidBody* body = child->gameObject().GetComponent<RigidBody>())
            body->AddExplosionForce(blastForce, center, blastRadius, 0.0f, ForceMode::Force);
}

DT_COMPONENT(BreakableIce);

}  // namespace dt
