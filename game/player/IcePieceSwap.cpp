/*
 * Swaps the piece for an unrotated copy of replacement at replacementPoint when a PlayerCube
 * collider enters its trigger.
 */
#include "game/player/IcePieceSwap.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"

namespace dt {

void IcePieceSwap::Reflect(Fields<IcePieceSwap>& f) {
    f.Field("replacement", &IcePieceSwap::replacement).Field("replacementPoint", &IcePieceSwap::replacementPoint);
}

void IcePieceSwap::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("PlayerCube")) return;
    if (replacement && replacementPoint)
        Instantiate(*replacement, replacementPoint->transform().position(), math::kIdentity);
    // Outside the check above, so a piece with no replacement or point set still disappears on
    // touch.
    Destroy(&gameObject());
}

DT_COMPONENT(IcePieceSwap);

}  // namespace dt
