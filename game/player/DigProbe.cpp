/*
 * Turns a trigger contact with an object tagged IceCube into the player's dig animation, and does
 * nothing when player or animator is missing.
 */
#include "game/player/DigProbe.h"

#include "game/player/Player.h"
#include "platform/anim/Animator.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"

namespace dt {

void DigProbe::Reflect(Fields<DigProbe>& f) { f.Field("player", &DigProbe::player); }

void DigProbe::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("IceCube")) return;
    if (player && player->animator) player->animator->SetTrigger("dig");
}

DT_COMPONENT(DigProbe);

}  // namespace dt
