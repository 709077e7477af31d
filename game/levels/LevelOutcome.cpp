#include "game/levels/LevelOutcome.h"

#include "game/flow/GameManager.h"
#include "game/monsters/Monster.h"
#include "game/monsters/Dino.h"
#include "game/player/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace dt {

void LevelOutcome::Reflect(Fields<LevelOutcome>& f) {
    f.Field("AllCountIce", &LevelOutcome::AllCountIce)
        .Field("reducePlayerDamage", &LevelOutcome::reducePlayerDamage)
        .Field("myMonster", &LevelOutcome::myMonster)
        .Field("wallParent", &LevelOutcome::wallParent)
        .Field("playerTemp", &LevelOutcome::playerTemp)
        .Field("colliderObject", &LevelOutcome::colliderObject)
        .Field("camera03", &LevelOutcome::camera03)
        .Field("camera04", &LevelOutcome::camera04)
        .Field("part01", &LevelOutcome::part01)
        .Field("part02", &LevelOutcome::part02)
        .Field("myMonsterEnemy", &LevelOutcome::myMonsterEnemy);
}

void LevelOutcome::Validate(DataProblems& problems) const {
    if (myMonsterEnemy.empty())
        problems.push_back({"myMonsterEnemy", "a level needs at least one enemy: one of them kills the character when the wall falls"});
}

LevelOutcome* LevelOutcome::MyInstance() {
    if (!instance) instance = FindObjectOfType<LevelOutcome>();
    return instance.Get();
}

void LevelOutcome::Start() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->player) gm->player->punchingIceDamage -= reducePlayerDamage;
}

void LevelOutcome::Update() {
    if (!dinoFail || once) return;
    // With no enemy in the list nobody is chosen, but the stack still goes.
    if (!myMonsterEnemy.empty()) {
        const Ref<Monster>& chosen = myMonsterEnemy[Random::Range(0, static_cast<int>(myMonsterEnemy.size()))];
        if (chosen) chosen->allowKilling = true;
    }
    GameManager* gm = GameManager::Instance();
    if (gm && gm->player && gm->player->backParent) gm->player->backParent->SetActive(false);
    once = true;
}

DT_COMPONENT(LevelOutcome);

}  // namespace dt
