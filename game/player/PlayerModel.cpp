#include "game/player/PlayerModel.h"

#include "game/player/Player.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"

namespace dt {

void PlayerModel::Reflect(Fields<PlayerModel>& f) {
    f.Field("player", &PlayerModel::player)
        .Field("hitPart", &PlayerModel::hitPart)
        .Field("hitPartPos", &PlayerModel::hitPartPos)
        .Op("StartSeeCube", &PlayerModel::StartSeeCube)
        .Op("SwingSeeCube", &PlayerModel::SwingSeeCube)
        .Op("EnableSeeCube", &PlayerModel::EnableSeeCube);
}

// The swing's start needs nothing of the game; the event marks the moment.
void PlayerModel::StartSeeCube() {}

void PlayerModel::SwingSeeCube() {
    if (player) player->Digging();
    // The spark shows even when the hit did nothing.
    if (hitPart && hitPartPos) Instantiate(*hitPart, hitPartPos->transform().position(), math::kIdentity);
}

void PlayerModel::EnableSeeCube() {
    if (!player) return;
    if (player->trailWeapon) player->trailWeapon->SetActive(false);
    if (player->myAnimator) player->myAnimator->SetBool("dig", false);
    player->swing = false;
    player->iceTrigger = nullptr;
}

DT_COMPONENT(PlayerModel);

}  // namespace dt
