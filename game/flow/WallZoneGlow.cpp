/*
 * Decides each frame whether the marks should be lit, swaps their materials when that answer
 * changes, and pulses their alpha while they are lit. Awake must run first, as it stores the
 * materials that Light puts back.
 */
#include "game/flow/WallZoneGlow.h"

#include "game/levels/GameState.h"
#include "game/levels/LevelOutcome.h"
#include "game/player/Player.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <numbers>

namespace dt {

void WallZoneGlow::Reflect(Fields<WallZoneGlow>& f) {
    f.Field("marks", &WallZoneGlow::marks)
        .Field("litMaterial", &WallZoneGlow::litMaterial)
        .Field("pulseRate", &WallZoneGlow::pulseRate);
}

void WallZoneGlow::Validate(DataProblems& problems) const {
    if (marks.empty()) problems.push_back({"marks", "needs the floor marks to light"});
    if (!litMaterial) problems.push_back({"litMaterial", "needs the material of the lit marks"});
}

void WallZoneGlow::Awake() {
    restMaterials.reserve(marks.size());
    // An empty mark still gets an entry, so both lists share the same index.
    for (const Ref<MeshRenderer>& mark : marks) restMaterials.push_back(mark ? mark->material() : Asset<Material>());
}

void WallZoneGlow::Update() {
    const Player* player = Player::Instance();
    const LevelOutcome* outcome = LevelOutcome::Instance();
    const bool wanted = player && player->BringsCubesToTheWall() && PlayState::Is(GameState::Play) &&
                        !(outcome && outcome->Decided());
    if (wanted != lit) Light(wanted);
    if (!lit) return;
    // The wave runs from 0 to 1, so alpha moves between 0.55 and 1. At 1.2 pulses per second, one
    // pulse takes about 0.83 seconds.
    const float wave = 0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * pulseRate * Time::timeF());
    for (const Ref<MeshRenderer>& mark : marks)
        if (mark) mark->color.a = 0.55f + 0.45f * wave;
}

void WallZoneGlow::Light(bool on) {
    lit = on;
    for (size_t i = 0; i < marks.size(); ++i) {
        if (!marks[i]) continue;
        marks[i]->SetMaterial(on ? litMaterial : restMaterials[i]);
        // Full alpha again, or marks switched off in mid-pulse would stay faint.
        marks[i]->color.a = 1.0f;
    }
}

DT_COMPONENT(WallZoneGlow);

}  // namespace dt
