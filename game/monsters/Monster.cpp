#include "game/monsters/Monster.h"

#include "game/levels/GameState.h"
#include "game/levels/LevelOutcome.h"
#include "game/player/Player.h"
#include "game/wall/WallCube.h"
#include "game/wall/WallZone.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Image.h"

namespace dt {

namespace {
// Arrival distances: at the approach point of a cube, back at the attack's
// starting point and at a flee point, and at the character.
constexpr float kCubeReach = 0.1f;
constexpr float kBackReach = 0.01f;
constexpr float kPlayerReach = 2.0f;
// The approach point lies this far in front (−z) of the target cube.
constexpr float kCubeStandOff = 1.5f;
// The enemy faces a point this far beyond the cube along +z, so that on
// arrival it faces the cube.
constexpr float kFacingReach = 8.0f;
constexpr float kHealthStep = 0.05f;
// The blood pool lies just above the ground so that it does not flicker in it.
constexpr float kPoolLift = 0.01f;

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}
}  // namespace

void Monster::Reflect(Fields<Monster>& f) {
    f.Field("wall", &Monster::wall)
        .Field("fleePoints", &Monster::fleePoints)
        .Field("endsOpening", &Monster::endsOpening)
        .Field("setsOutLate", &Monster::setsOutLate)
        .Field("setOutDelay", &Monster::setOutDelay)
        .Field("walkSpeed", &Monster::walkSpeed)
        .Field("runSpeed", &Monster::runSpeed)
        .Field("stepBackSpeed", &Monster::stepBackSpeed)
        .Field("turnSpeed", &Monster::turnSpeed)
        .Field("attackPause", &Monster::attackPause)
        .Field("animator", &Monster::animator)
        .Field("healthBar", &Monster::healthBar)
        .Field("healthFill", &Monster::healthFill)
        .Field("bloodEffect", &Monster::bloodEffect)
        .Field("bloodEffectPoint", &Monster::bloodEffectPoint)
        .Field("bloodPool", &Monster::bloodPool)
        .Field("hitEffect", &Monster::hitEffect)
        .Field("hitPoint", &Monster::hitPoint)
        .Op("StrikeWall", &Monster::StrikeWall)
        .Op("FinishingBlow", &Monster::FinishingBlow)
        .Op("DrainHealthBar", &Monster::DrainHealthBar);
}

// ---- the frame step ------------------------------------------------------------

void Monster::Update() {
    CountIn();
    LevelOutcome* outcome = LevelOutcome::Instance();
    if (!outcome) return;
    if (outcome->Decided()) {
        // A freed dinosaur wins over a fallen wall.
        if (outcome->DinoFreed())
            FleeStep();
        else
            ChaseStep();
        return;
    }
    if (steppingBack) StepBackStep();
    // While the target cube still flies into its slot the enemy stands as it is.
    if (approaching && !(targetWallCube && targetWallCube->FlyingToSlot())) ApproachStep();
}

void Monster::CountIn() {
    if (countedIn || !PlayState::PlayPressed()) return;
    if (LevelOutcome* outcome = LevelOutcome::Instance()) outcome->CountInEnemy();
    // Late enemies set out after 8 to 12 whole seconds.
    SetOut(setsOutLate ? Random::Range(8, 13) : setOutDelay);
    countedIn = true;
}

// ---- the wall ------------------------------------------------------------------

size_t Monster::LaidCubeCount() const { return wall ? wall->LaidCount() : 0; }

// Claims the most recently laid cube: its slot becomes the next one to fill.
void Monster::ClaimTopCube(bool fixApproachNow) {
    target = wall->ClaimTop();
    targetWallCube = target ? target->GetComponent<WallCube>() : nullptr;
    if (fixApproachNow || !(targetWallCube && targetWallCube->FlyingToSlot())) {
        Vec3 cube = target ? target->transform().position() : transform().position();
        approachPoint = Vec3(cube.x, transform().position().y, cube.z - kCubeStandOff);
    } else {
        approachPointFixed = false;  // the approach step fixes the point once the cube has landed
    }
}

void Monster::ApproachStep() {
    if (!target) {
        // Set out while the wall held fewer than two cubes: wait, standing, for
        // the first cube the wall holds. Until play has started only the enemy
        // that ends the opening may take one, so a waiting enemy never takes
        // the cube that the opening depends on.
        bool mayTake = endsOpening || PlayState::Is(GameState::Play);
        if (!mayTake || LaidCubeCount() == 0) return;
        ClaimTopCube(false);
        if (targetWallCube && targetWallCube->FlyingToSlot()) return;
    }
    Vec3 cube = target ? target->transform().position() : approachPoint;
    if (!approachPointFixed) {
        approachPoint = Vec3(cube.x, transform().position().y, cube.z - kCubeStandOff);
        approachPointFixed = true;
    }
    float speed = firstApproach ? runSpeed : walkSpeed;
    math::Step step = math::StepTowards(transform().position(), approachPoint, speed * Time::deltaTime(), kCubeReach);
    transform().SetPosition(step.position);
    SetRun(true);
    TurnAlong(Vec3(cube.x - step.position.x, 0.0f, cube.z - step.position.z + kFacingReach));
    if (!step.arrived) return;

    SetRun(false);
    approaching = false;
    Attack();
    if (!firstApproach) return;
    firstApproach = false;
    // The opening ends: the play camera takes over and the character is released.
    if (endsOpening) OpeningEnded.Invoke();
}

// The attack animation may carry the enemy forward; this brings it back.
void Monster::StepBackStep() {
    math::Step step =
        math::StepTowards(transform().position(), attackStart, stepBackSpeed * Time::deltaTime(), kBackReach);
    transform().SetPosition(step.position);
    if (!step.arrived) return;
    steppingBack = false;
    PauseThenNextCube();
}

// ---- after the rescue or the fall of the wall -------------------------------------

void Monster::FleeStep() {
    if (!fleeStarted) {
        DrawFleeTarget();
        fleeing = true;
        fleeStarted = true;
        SetRun(false);
        if (healthBar) healthBar->SetActive(true);
    }
    if (!fleeing || fleePoints.empty()) return;
    math::Step step = math::StepTowards(transform().position(), fleeTarget, walkSpeed * Time::deltaTime(), kBackReach);
    transform().SetPosition(step.position);
    SetRun(true);
    TurnAlong(Flat(fleeTarget - step.position));
    if (step.arrived) DrawFleeTarget();
}

void Monster::DrawFleeTarget() {
    if (fleePoints.empty()) return;
    const Ref<GameObject>& point = fleePoints[Random::Range(0, static_cast<int>(fleePoints.size()))];
    fleeTarget = point ? point->transform().position() : transform().position();
}

void Monster::ChaseStep() {
    if (!chaseStarted) {
        chasing = true;
        Player* player = Player::Instance();
        chased = player ? &player->gameObject() : nullptr;
        chaseStarted = true;
    }
    if (!chasing || !chased) return;
    Vec3 character = chased->transform().position();
    math::Step step = math::StepTowards(transform().position(), character, runSpeed * Time::deltaTime(), kPlayerReach);
    transform().SetPosition(step.position);
    SetRun(true);
    TurnAlong(Flat(character - step.position));
    if (!step.arrived) return;
    SetRun(false);
    if (animator) animator->SetTrigger("attackEnd");
    chasing = false;
}

// Turning is limited per frame by the time since start-up, so it becomes
// immediate a few seconds into the game.
void Monster::TurnAlong(const Vec3& direction) {
    transform().SetRotation(
        math::TurnTowards(transform().rotation(), direction, static_cast<float>(Time::time()) * turnSpeed));
}

void Monster::SetRun(bool run) {
    if (animator) animator->SetBool("run", run);
}

// ---- timed sequences ------------------------------------------------------------

Sequence Monster::SetOut(double delay) {
    co_await Wait(delay);
    approaching = true;
    firstApproach = true;
    // With fewer than two cubes the enemy takes no target now; the approach
    // step waits for one.
    if (LaidCubeCount() >= 2) ClaimTopCube(true);
}

Sequence Monster::Attack() {
    if (animator) animator->SetTrigger("attack");
    attackStart = transform().position();
    co_await Wait(1.0);
    steppingBack = true;
}

Sequence Monster::PauseThenNextCube() {
    co_await Wait(attackPause);
    target = nullptr;
    if (LaidCubeCount() == 0) {
        // The wall has fallen: the level is lost.
        if (LevelOutcome* outcome = LevelOutcome::Instance()) outcome->WallFell();
        if (wall) wall->RaiseFillChanged();
    } else {
        ClaimTopCube(false);
    }
    if (target) approaching = true;
}

// ---- blows and the health bar -------------------------------------------------------

void Monster::StrikeWall() {
    if (hitEffect) {
        Vec3 at = hitPoint ? hitPoint->transform().position() : transform().position();
        Instantiate(*hitEffect, at, hitEffect->transform().rotation());
    }
    Audio::Play("monster.hit");
    if (wall && target) wall->KnockOut(target.Get());
}

void Monster::FinishingBlow() {
    LevelOutcome* outcome = LevelOutcome::Instance();
    if (!outcome || !outcome->IsFinisher(gameObject())) return;
    Audio::Play("monster.hit");
    if (Player* player = Player::Instance()) player->Die();
    outcome->Lose();
}

void Monster::Caught() {
    fleeing = false;
    SetRun(false);
}

void Monster::Killed() {
    DrainHealth();
    Audio::Play("monster.death");
    if (animator) animator->SetBool("die", true);
    if (bloodEffect) {
        Vec3 at = bloodEffectPoint ? bloodEffectPoint->transform().position() : transform().position();
        Instantiate(*bloodEffect, at, math::kIdentity);
    }
    if (bloodPool)
        Instantiate(*bloodPool, transform().position() + Vec3(0.0f, kPoolLift, 0.0f),
                    bloodPool->transform().rotation());
    // A dead enemy no longer reports contact.
    if (BoxCollider* collider = GetComponent<BoxCollider>()) Destroy(collider);
}

void Monster::DrainHealthBar() { DrainHealth(); }

Sequence Monster::DrainHealth() {
    while (healthFill && healthFill->fillAmount > 0.0f) {
        float fill = healthFill->fillAmount - kHealthStep;
        // A full bar drains in exactly 20 steps, whatever the rounding of the sum.
        healthFill->fillAmount = fill < kHealthStep * 1e-3f ? 0.0f : fill;
        co_await Wait(kHealthStep);
    }
    if (healthBar) healthBar->SetActive(false);
}

DT_COMPONENT(Monster);

}  // namespace dt
