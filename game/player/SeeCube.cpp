/*
 * Fires the animator's dig trigger when a collider tagged IceCube enters; other tags, or a missing
 * player or animator, leave the animation alone.
 */
#include "game/player/SeeCube.h"

#include "game/player/Player.h"
#include "platform/anim/Animator.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"

namespace dt {

void SeeCube::Reflect(Fields<SeeCube>& f) { f.Field("player", &SeeCube::player); }

void SeeCube::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("IceCube")) return;
    if (player && player->myAnimator) player->myAnimator->SetTrigger("dig");
}

DT_COMPONENT(SeeCube);

}  // namespace dt
