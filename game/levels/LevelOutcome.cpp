#include "game/levels/LevelOutcome.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/data/Registry.h"

#include <typeindex>

namespace dt {

namespace {
// The enemies belong to a folder above this one: they are recognised by
// their class's registered name.
bool CarriesMonster(const GameObject& o) {
    for (const auto& c : o.components()) {
        const Component& component = *c;
        const ComponentType* t = ComponentTypes::Find(std::type_index(typeid(component)));
        if (t && t->name == "Monster") return true;
    }
    return false;
}
}  // namespace

void LevelOutcome::Reflect(Fields<LevelOutcome>& f) {
    f.Field("pieceCount", &LevelOutcome::pieceCount)
        .Field("digDamageReduction", &LevelOutcome::digDamageReduction)
        .Field("wallCubeParent", &LevelOutcome::wallCubeParent)
        .Field("rider", &LevelOutcome::rider)
        .Field("barrier", &LevelOutcome::barrier)
        .Field("rideCamera", &LevelOutcome::rideCamera)
        .Field("victoryCamera", &LevelOutcome::victoryCamera)
        .Field("victoryEffects", &LevelOutcome::victoryEffects)
        .Field("progressTarget", &LevelOutcome::progressTarget)
        .Field("enemies", &LevelOutcome::enemies);
}

void LevelOutcome::Validate(DataProblems& problems) const {
    if (enemies.empty())
        problems.push_back(
            {"enemies", "a level needs at least one enemy: one of them kills the character when the wall falls"});
    for (size_t i = 0; i < enemies.size(); ++i)
        if (enemies[i] && !CarriesMonster(*enemies[i]))
            problems.push_back({"enemies/" + std::to_string(i), "\"" + enemies[i]->Path() + "\" has no Monster"});
}

LevelOutcome* LevelOutcome::Instance() {
    if (!instance) instance = FindObjectOfType<LevelOutcome>();
    return instance.Get();
}

void LevelOutcome::Awake() { piecesLeft_ = pieceCount; }

void LevelOutcome::Update() {
    if (!wallFallen_ || lossWatchDone_) return;
    // With no enemy in the list nobody is chosen, but the watch still ends.
    if (!enemies.empty()) finisher_ = enemies[Random::Range(0, static_cast<int>(enemies.size()))];
    lossWatchDone_ = true;
    Changed.Invoke();
}

void LevelOutcome::CountPiece() {
    // Only the step to exactly zero frees the dinosaur; counting on below
    // zero changes nothing else.
    if (--piecesLeft_ != 0) return;
    dinoFreed_ = true;
    Changed.Invoke();
    if (barrier) barrier->SetActive(false);
}

void LevelOutcome::WallFell() {
    wallFallen_ = true;
    Changed.Invoke();
}

void LevelOutcome::Win() {
    won_ = true;
    Changed.Invoke();
}

void LevelOutcome::Lose() {
    lost_ = true;
    Changed.Invoke();
}

DT_COMPONENT(LevelOutcome);

}  // namespace dt
