#include "game/monsters/Monster.h"

#include "game/levels/GameState.h"
#include "game/levels/LevelOutcome.h"
#include "game/monsters/Dino.h"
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

#include <cmath>
#include <limits>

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
// Bodies on the ground: an enemy passes this far from the character's centre,
// stands this far from another enemy, and is this wide around its own centre.
constexpr float kCharacterClearance = 1.0f;
constexpr float kSideBySide = 1.35f;
constexpr float kBodyRadius = 0.6f;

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

// After every move of the frame, the dinosaur's included.
void Monster::LateUpdate() {
    if (fleeStarted && !fleeing) StayClearOfDino();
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
        FixApproachPoint(target ? target->transform().position() : transform().position());
    } else {
        approachPointFixed = false;  // the approach step fixes the point once the cube has landed
    }
}

// Every other active enemy of the level.
template <class Visit>
void Monster::ForEachOther(Visit visit) const {
    LevelOutcome* outcome = LevelOutcome::Instance();
    if (!outcome) return;
    for (const Ref<GameObject>& e : outcome->enemies) {
        const Monster* other = e && e->activeInHierarchy() ? e->GetComponent<Monster>() : nullptr;
        if (other && other != this) visit(*other);
    }
}

// In front of the cube, or beside the place of an enemy that already stands there.
void Monster::FixApproachPoint(const Vec3& cube) {
    approachPoint = FreeSpotNear(Vec3(cube.x, transform().position().y, cube.z - kCubeStandOff));
    hasWallSpot = true;
}

std::optional<Vec3> Monster::wallSpot() const {
    if (!hasWallSpot || dead) return std::nullopt;
    return approachPoint;
}

// The wanted place if no other enemy's place at the wall is too close, else
// the nearest free place beside one of theirs, along the wall.
Vec3 Monster::FreeSpotNear(const Vec3& wanted) const {
    auto taken = [&](const Vec3& at) {
        bool near = false;
        ForEachOther([&](const Monster& other) {
            std::optional<Vec3> spot = other.wallSpot();
            near |= spot && glm::length(Flat(*spot - at)) < kSideBySide - 1e-3f;
        });
        return near;
    };
    if (!taken(wanted)) return wanted;
    Vec3 best = wanted;
    float bestShift = std::numeric_limits<float>::infinity();
    ForEachOther([&](const Monster& other) {
        std::optional<Vec3> spot = other.wallSpot();
        if (!spot) return;
        for (float side : {-1.0f, 1.0f}) {
            Vec3 beside(spot->x + side * kSideBySide, wanted.y, wanted.z);
            float shift = std::abs(beside.x - wanted.x);
            if (shift < bestShift && !taken(beside)) {
                best = beside;
                bestShift = shift;
            }
        }
    });
    return best;
}

// Where to head for on the way to a point: the point itself, or, while the
// character or an enemy standing still is in the way, along the tangent past
// the first of them (on the side away from its centre; the right on a tie).
Vec3 Monster::WayAround(const Vec3& to) const {
    const Vec3 p = transform().position();
    const Vec3 ahead = Flat(to - p);
    const float length = glm::length(ahead);
    if (length < 1e-4f) return to;
    const Vec3 u = ahead / length;
    float firstAlong = std::numeric_limits<float>::infinity();
    Vec3 body(0.0f);
    float clearance = 0.0f;
    auto consider = [&](const Vec3& centre, float reach) {
        Vec3 rel = Flat(centre - p);
        float along = glm::dot(rel, u);
        Vec3 side = rel - u * along;
        if (along <= 0.0f || along > length + reach || glm::dot(side, side) >= reach * reach) return;
        // A body standing where this one goes cannot be walked around.
        if (glm::length(Flat(to - centre)) < reach) return;
        if (along < firstAlong) {
            firstAlong = along;
            body = centre;
            clearance = reach;
        }
    };
    if (Player* player = Player::Instance(); player && player->gameObject().activeInHierarchy())
        consider(player->transform().position(), kCharacterClearance);
    ForEachOther([&](const Monster& other) {
        if (!other.dead && !other.Walking()) consider(other.transform().position(), kSideBySide);
    });
    if (clearance == 0.0f) return to;

    const Vec3 rel = Flat(body - p);
    const float distance = glm::length(rel);
    const Vec3 right(u.z, 0.0f, -u.x);
    const Vec3 away = glm::dot(rel, right) > 0.0f ? -right : right;
    Vec3 heading = away;  // already touching it: step aside
    if (distance > clearance) {
        const Vec3 toBody = rel / distance;
        Vec3 across(toBody.z, 0.0f, -toBody.x);
        if (glm::dot(across, away) < 0.0f) across = -across;
        const float angle = std::asin(clearance / distance);
        heading = toBody * std::cos(angle) + across * std::sin(angle);
    }
    return p + heading * length;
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
        FixApproachPoint(cube);
        approachPointFixed = true;
    }
    float speed = firstApproach ? runSpeed : walkSpeed;
    Vec3 via = WayAround(approachPoint);
    math::Step step = math::StepTowards(transform().position(), via, speed * Time::deltaTime(), kCubeReach);
    // Only the approach point itself is an arrival, also when a step around
    // a body passes it.
    if (via != approachPoint) step.arrived = glm::length(step.position - approachPoint) < kCubeReach;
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

// Caught or dead, it is shoved out of the dinosaur's body rather than stand inside it.
void Monster::StayClearOfDino() {
    Dino* dino = Dino::Current();
    BoxCollider* box = dino ? dino->bodyCollider.Get() : nullptr;
    if (!box) return;
    const Transform& t = dino->transform();
    const Vec3 scale = t.lossyScale();
    Vec3 local = t.InverseTransformPoint(transform().position()) - box->center();
    const float overlapX = box->size().x * 0.5f + kBodyRadius / scale.x - std::abs(local.x);
    const float overlapZ = box->size().z * 0.5f + kBodyRadius / scale.z - std::abs(local.z);
    if (overlapX <= 0.0f || overlapZ <= 0.0f) return;
    // Out the shorter way.
    if (overlapX < overlapZ)
        local.x += std::copysign(overlapX, local.x);
    else
        local.z += std::copysign(overlapZ, local.z);
    Vec3 out = t.TransformPoint(local + box->center());
    out.y = transform().position().y;
    transform().SetPosition(out);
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
    // Around the enemies that already stand at the character, to a place beside them.
    Vec3 via = WayAround(character);
    math::Step step = math::StepTowards(transform().position(), via, runSpeed * Time::deltaTime(), kPlayerReach);
    if (via != character) step.arrived = glm::length(step.position - character) < kPlayerReach;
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
    dead = true;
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
