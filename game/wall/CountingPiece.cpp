#include "game/wall/CountingPiece.h"

#include "game/flow/GameManager.h"
#include "game/monsters/Dino.h"
#include "game/player/Player.h"
#include "game/levels/LevelOutcome.h"
#include "platform/core/Engine.h"

namespace dt {

namespace {
constexpr float kRemoveAfter = 1.0f;
}

void CountingPiece::Reflect(Fields<CountingPiece>&) {}

void CountingPiece::OnEnable() {
    Destroy(&gameObject(), kRemoveAfter);
    LevelOutcome* mountain = LevelOutcome::MyInstance();
    if (!mountain) return;
    // Only the step to exactly zero frees the dinosaur; counting on below
    // zero changes nothing else.
    if (--mountain->AllCountIce != 0) return;
    if (mountain->myMonster) mountain->myMonster->Alive = true;
    mountain->dinoSave = true;
    GameManager* gm = GameManager::Instance();
    if (gm && gm->safetyUI) gm->safetyUI->SetActive(false);
    if (gm && gm->player && gm->player->backParent) gm->player->backParent->SetActive(false);
    if (mountain->colliderObject) mountain->colliderObject->SetActive(false);
}

DT_COMPONENT(CountingPiece);

}  // namespace dt
