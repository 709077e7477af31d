/*
 * Measures the distance from player to target once at the start, then fills the bar each frame in
 * play by how much of that distance is gone.
 */
#include "game/levels/LevelProgressBar.h"

#include "game/levels/GameState.h"
#include "game/levels/LevelOutcome.h"
#include "platform/data/Registry.h"
#include "platform/ui/Image.h"

#include <algorithm>

namespace dt {

namespace {
float Distance(const GameObject& a, const GameObject& b) {
    return glm::length(a.transform().position() - b.transform().position());
}
}  // namespace

void LevelProgressBar::Reflect(Fields<LevelProgressBar>& f) {
    f.Field("player", &LevelProgressBar::player)
        .Field("target", &LevelProgressBar::target)
        .Field("fill", &LevelProgressBar::fill);
}

void LevelProgressBar::Start() {
    // A target set in the scene wins over the level's.
    if (!target)
        if (const LevelOutcome* outcome = LevelOutcome::Instance()) target = outcome->progressTarget;
    if (player && target) totalDistance = Distance(*player, *target);
}

void LevelProgressBar::Update() {
    if (PlayState::Is(GameState::Play) && fill && player && target) fill->fillAmount = Progress();
}

float LevelProgressBar::Progress() const {
    // The start distance stays 0 if an object was missing at Start; this also prevents a division
    // by zero.
    if (!player || !target || totalDistance <= 0.0f) return 0.0f;
    // From a start distance of 100, 25 left gives 0.75; 120 would give -0.2 and is raised to 0.
    return std::max(1.0f - Distance(*player, *target) / totalDistance, 0.0f);
}

DT_COMPONENT(LevelProgressBar);

}  // namespace dt
