/*
 * Each activation schedules the object's removal and lowers the shared AllCountIce by one. The
 * activation that lands on zero wakes the monster, records the rescue and switches off the safety
 * UI, the player's back stack and the mountain's collider object.
 */
#include "game/wall/EnableToDie02.h"

#include "game/flow/GameManager.h"
#include "game/monsters/MyMonster.h"
#include "game/player/Player.h"
#include "game/wall/MountainIce.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"

namespace dt {

namespace {
constexpr float kRemoveAfter = 1.0f;
}

void EnableToDie02::Reflect(Fields<EnableToDie02>&) {}

void EnableToDie02::OnEnable() {
    Destroy(&gameObject(), kRemoveAfter);
    MountainIce* mountain = MountainIce::MyInstance();
    if (!mountain) return;
    // Only the step to exactly zero frees the dinosaur; counting on below
    // zero changes nothing else.
    if (--mountain->AllCountIce != 0) return;
    // Each reference is checked separately, so one that is not set does not hold back the others.
    if (mountain->myMonster) mountain->myMonster->Alive = true;
    mountain->dinoSave = true;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->safetyUI) gm->safetyUI->SetActive(false);
    if (gm && gm->player && gm->player->backParent) gm->player->backParent->SetActive(false);
    if (mountain->colliderObject) mountain->colliderObject->SetActive(false);
}

DT_COMPONENT(EnableToDie02);

}  // namespace dt
