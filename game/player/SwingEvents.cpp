#include "game/player/SwingEvents.h"

#include "game/player/Player.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace dt {

void SwingEvents::Reflect(Fields<SwingEvents>& f) {
    f.Field("player", &SwingEvents::player)
        .Field("hitPart", &SwingEvents::hitPart)
        .Field("hitPartPos", &SwingEvents::hitPartPos)
        .Op("StartSeeCube", &SwingEvents::StartSeeCube)
        .Op("SwingSeeCube", &SwingEvents::SwingSeeCube)
        .Op("EnableSeeCube", &SwingEvents::EnableSeeCube);
}

// The swing's start needs nothing of the game; the event marks the moment.
void SwingEvents::StartSeeCube() {}

void SwingEvents::SwingSeeCube() {
    if (player) player->Digging();
    // The spark shows even when the hit did nothing.
    if (hitPart && hitPartPos) Instantiate(*hitPart, hitPartPos->transform().position(), math::kIdentity);
}

void SwingEvents::EnableSeeCube() {
    if (!player) return;
    if (player->trailWeapon) player->trailWeapon->SetActive(false);
    if (player->myAnimator) player->myAnimator->SetBool("dig", false);
    player->swing = false;
    player->iceTrigger = nullptr;
}

DT_COMPONENT(SwingEvents);

}  // namespace dt
