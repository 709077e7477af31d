/*
 * Swaps the piece for a copy of iceObject, unrotated at insPos, when a PlayerCube collider enters.
 */
#include "game/player/IceIce.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"

namespace dt {

void IceIce::Reflect(Fields<IceIce>& f) { f.Field("iceObject", &IceIce::iceObject).Field("insPos", &IceIce::insPos); }

void IceIce::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("PlayerCube")) return;
    if (iceObject && insPos) Instantiate(*iceObject, insPos->transform().position(), math::kIdentity);
    // Runs even with iceObject or insPos unset: the piece then vanishes without a replacement.
    Destroy(&gameObject());
}

DT_COMPONENT(IceIce);

}  // namespace dt
