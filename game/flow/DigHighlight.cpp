/*
 * Picks one ice block each frame, after the updates, and keeps the marker on it. The choice rests
 * on the player, the play state and the level's outcome; with no block chosen the marker is
 * switched off and the pulse is skipped.
 */
#include "game/flow/DigHighlight.h"

#include "game/levels/GameState.h"
#include "game/levels/LevelOutcome.h"
#include "game/player/IceBlock.h"
#include "game/player/Player.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <numbers>

namespace dt {

void DigHighlight::Reflect(Fields<DigHighlight>& f) {
    f.Field("marker", &DigHighlight::marker)
        .Field("glows", &DigHighlight::glows)
        .Field("pulseRate", &DigHighlight::pulseRate);
}

void DigHighlight::Validate(DataProblems& problems) const {
    if (!marker) problems.push_back({"marker", "needs the object that marks the block"});
}

void DigHighlight::LateUpdate() {
    const Player* player = Player::Instance();
    const LevelOutcome* outcome = LevelOutcome::Instance();
    IceBlock* block = nullptr;
    // A block ahead wins over the one being dug; a decided level clears both.
    if (player && PlayState::Is(GameState::Play) && !(outcome && outcome->Decided()))
        block = player->blockAhead() ? player->blockAhead() : player->blockBeingDug();
    // Stored before the marker test, so marked() answers even without a marker.
    marked_ = block;
    if (!marker) return;
    if (marker->activeSelf() != (block != nullptr)) marker->SetActive(block != nullptr);
    if (!block) return;
    // The marker keeps to the world, not to the character that carries it.
    const Vec3 foot = block->transform().position();
    marker->transform().SetPosition(Vec3(foot.x, 0.0f, foot.z));
    marker->transform().SetRotation(math::kIdentity);
    // The wave runs from 0 to 1, so alpha swings between 0.45 and 1.0; at 1.5 pulses per second a
    // cycle lasts two thirds of a second.
    const float wave = 0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * pulseRate * Time::timeF());
    for (const Ref<MeshRenderer>& glow : glows)
        if (glow) glow->color.a = 0.45f + 0.55f * wave;
}

DT_COMPONENT(DigHighlight);

}  // namespace dt
