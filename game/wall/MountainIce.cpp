/*
 * Holds the level state that other components read and write through MyInstance, such as the piece
 * count that EnableToDie02 lowers. On its own it acts twice: at start it weakens the player's
 * hits, and once dinoFail is set it picks an enemy to kill and hides the stack on the player's
 * back.
 */
#include "game/wall/MountainIce.h"

#include "game/flow/GameManager.h"
#include "game/monsters/MonsterEnemy.h"
#include "game/monsters/MyMonster.h"
#include "game/player/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/Registry.h"

namespace dt {

void MountainIce::Reflect(Fields<MountainIce>& f) {
    f.Field("AllCountIce", &MountainIce::AllCountIce)
        .Field("reducePlayerDamage", &MountainIce::reducePlayerDamage)
        .Field("myMonster", &MountainIce::myMonster)
        .Field("wallParent", &MountainIce::wallParent)
        .Field("playerTemp", &MountainIce::playerTemp)
        .Field("colliderObject", &MountainIce::colliderObject)
        .Field("camera03", &MountainIce::camera03)
        .Field("camera04", &MountainIce::camera04)
        .Field("part01", &MountainIce::part01)
        .Field("part02", &MountainIce::part02)
        .Field("myMonsterEnemy", &MountainIce::myMonsterEnemy);
}

void MountainIce::Validate(DataProblems& problems) const {
    if (myMonsterEnemy.empty())
        problems.push_back({"myMonsterEnemy", "a level needs at least one enemy: one of them kills the character when the wall falls"});
}

MountainIce* MountainIce::MyInstance() {
    if (!instance) instance = FindObjectOfType<MountainIce>();
    return instance.Get();
}

void MountainIce::Start() {
    GameManager* gm = GameManager::Instance();
    // TriggerExplosionOnCollision::CrackCube takes this damage from a block's health, so 30
    // lowered by 10 leaves 20 per hit. The reduction must stay below the damage, or hits stop
    // taking health.
    if (gm && gm->player) gm->player->punchingIceDamage -= reducePlayerDamage;
}

void MountainIce::Update() {
    if (!dinoFail || once) return;
    // With no enemy in the list nobody is chosen, but the stack still goes.
    if (!myMonsterEnemy.empty()) {
        const Ref<MonsterEnemy>& chosen = myMonsterEnemy[Random::Range(0, static_cast<int>(myMonsterEnemy.size()))];
        if (chosen) chosen->allowKilling = true;
    }
    GameManager* gm = GameManager::Instance();
    if (gm && gm->player && gm->player->backParent) gm->player->backParent->SetActive(false);
    // Latches the reaction: dinoFail stays set, and without this another enemy would be drawn on
    // every frame.
    once = true;
}

DT_COMPONENT(MountainIce);

}  // namespace dt
