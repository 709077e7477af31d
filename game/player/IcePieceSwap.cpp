#include "game/player/IcePieceSwap.h"

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"

namespace dt {

void IcePieceSwap::Reflect(Fields<IcePieceSwap>& f) { f.Field("iceObject", &IcePieceSwap::iceObject).Field("insPos", &IcePieceSwap::insPos); }

void IcePieceSwap::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("PlayerCube")) return;
    if (iceObject && insPos) Instantiate(*iceObject, insPos->transform().position(), math::kIdentity);
    Destroy(&gameObject());
}

DT_COMPONENT(IcePieceSwap);

}  // namespace dt
