/*
 * Runs the wall as a stack over slots: laid holds the cubes in order and free holds the remaining
 * slots, next one first. Awake fills free, Start lays the starting cubes from the CubePool, and
 * Lay adds one cube at a time. Removal takes two calls: ClaimTop takes the newest cube off the
 * lists, and KnockOut later pushes it out and reports the new fill.
 */
#include "game/wall/WallZone.h"

#include "game/levels/LevelOutcome.h"
#include "game/wall/CubePool.h"
#include "game/wall/WallCube.h"
#include "platform/audio/Audio.h"
#include "platform/core/Random.h"
#include "platform/data/Registry.h"
#include "platform/physics/RigidBody.h"

namespace dt {

void WallZone::Reflect(Fields<WallZone>& f) {
    f.Field("slots", &WallZone::slots)
        .Field("tipArrow", &WallZone::tipArrow)
        .Field("hideTipArrowOnEntry", &WallZone::hideTipArrowOnEntry)
        .Field("knockOutForce", &WallZone::knockOutForce)
        .Field("startingCubes", &WallZone::startingCubes);
}

void WallZone::Validate(DataProblems& problems) const {
    if (slots.empty()) problems.push_back({"slots", "a wall needs at least one slot"});
    if (startingCubes < 0 || startingCubes > static_cast<int>(slots.size()))
        problems.push_back({"startingCubes", "must be between 0 and the number of slots"});
}

float WallZone::Fill() const {
    if (slots.empty()) return 0.0f;
    return static_cast<float>(laid.size()) / static_cast<float>(slots.size());
}

void WallZone::Awake() {
    current = this;
    // Must happen before Start, which takes the starting slots from this copy; slots itself keeps
    // the full order for ClaimTop.
    free = slots;
}

void WallZone::Start() { PlaceStartingCubes(); }

void WallZone::PlaceStartingCubes() {
    CubePool* pool = CubePool::Instance();
    LevelOutcome* outcome = LevelOutcome::Instance();
    Transform* parent = outcome && outcome->wallCubeParent ? &outcome->wallCubeParent->transform() : nullptr;
    for (int k = 0; k < startingCubes && !free.empty(); ++k) {
        GameObject* cube = pool ? pool->FreeCube() : nullptr;
        if (!cube) break;
        laid.push_back(cube);
        // PlaceInWall activates the cube, so the next FreeCube call finds a different one.
        if (WallCube* wallCube = cube->GetComponent<WallCube>()) wallCube->PlaceInWall(free.front(), parent);
        free.erase(free.begin());
    }
    RaiseFillChanged();
}

bool WallZone::Lay(Ref<GameObject> cube) {
    // A full wall refuses the cube and changes nothing, so the caller still has it to deal with.
    if (free.empty()) return false;
    Ref<GameObject> slot = free.front();
    LevelOutcome* outcome = LevelOutcome::Instance();
    Transform* parent = outcome && outcome->wallCubeParent ? &outcome->wallCubeParent->transform() : nullptr;
    if (WallCube* wallCube = cube ? cube->GetComponent<WallCube>() : nullptr) wallCube->SendToSlot(slot, parent);
    laid.push_back(cube);
    free.erase(free.begin());
    RaiseFillChanged();
    return true;
}

Ref<GameObject> WallZone::ClaimTop() {
    if (laid.empty()) return nullptr;
    Ref<GameObject> top = laid.back();
    // With 3 cubes laid, slots[2] goes back to the front of free, ahead of slots[3]. The index
    // needs the size from before the pop.
    free.insert(free.begin(), slots[laid.size() - 1]);
    laid.pop_back();
    return top;
}

// Leaves the lists alone and expects a cube from ClaimTop, whose null for an empty wall is ignored
// here.
void WallZone::KnockOut(GameObject* cube) {
    if (!cube) return;
    if (WallCube* wallCube = cube->GetComponent<WallCube>()) {
        Vec3 push(0.0f);
        if (cube->GetComponent<RigidBody>()) {
            float r = Random::Range(-0.5f, 0.5f);
            // With knockOutForce 200 and r -0.5 this gives (-100, 100, 200).
            push = Vec3(r * knockOutForce, 0.5f * knockOutForce, knockOutForce);
        }
        wallCube->KnockOut(push);
    }
    Audio::Play("cube.knock");
    RaiseFillChanged();
}

void WallZone::Entered() {
    if (hideTipArrowOnEntry && tipArrow) tipArrow->SetActive(false);
}

DT_COMPONENT(WallZone);

}  // namespace dt
