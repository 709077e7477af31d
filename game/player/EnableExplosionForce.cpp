/*
 * Pushes the listed bodies down and towards negative z on one update, then stays idle while once
 * is set.
 */
#include "game/player/EnableExplosionForce.h"

#include "platform/data/Registry.h"
#include "platform/physics/RigidBody.h"

namespace dt {

void EnableExplosionForce::Reflect(Fields<EnableExplosionForce>& f) {
    f.Field("power", &EnableExplosionForce::power)
        .Field("rbObject", &EnableExplosionForce::rbObject)
        .Field("once", &EnableExplosionForce::once);
}

void EnableExplosionForce::Update() {
    if (once) return;
    // The downward part is half the other: power 10 gives (0, -5, -10).
    for (const Ref<RigidBody>& body : rbObject)
        if (body) body->AddForce(Vec3(0.0f, -0.5f * power, -power), ForceMode::Force);
    once = true;
}

DT_COMPONENT(EnableExplosionForce);

}  // namespace dt
