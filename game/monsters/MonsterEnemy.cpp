#include "game/monsters/MonsterEnemy.h"

#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/player/Player.h"
#include "game/wall/BackCube.h"
#include "game/wall/BackIceCube.h"
#include "game/wall/MountainIce.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace dt {

namespace {
// Arrival distances: at the approach point of a cube, back at the attack's
// starting point and at an escape point, and at the character.
constexpr float kCubeReach = 0.1f;
constexpr float kBackReach = 0.01f;
constexpr float kPlayerReach = 2.0f;
// The approach point lies this far in front (−z) of the target cube.
constexpr float kCubeStandOff = 1.5f;
// The enemy faces a point this far beyond the cube along +z, so that on
// arrival it faces the cube.
constexpr float kFacingReach = 8.0f;
constexpr float kHealthStep = 0.05f;

Vec3 Flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}
}  // namespace

void MonsterEnemy::Reflect(Fields<MonsterEnemy>& f) {
    f.Field("healthImage", &MonsterEnemy::healthImage)
        .Field("moveBack", &MonsterEnemy::moveBack)
        .Field("moveCube", &MonsterEnemy::moveCube)
        .Field("escape", &MonsterEnemy::escape)
        .Field("killPlayer", &MonsterEnemy::killPlayer)
        .Field("beginning", &MonsterEnemy::beginning)
        .Field("allow", &MonsterEnemy::allow)
        .Field("waitingEnemy", &MonsterEnemy::waitingEnemy)
        .Field("allowKilling", &MonsterEnemy::allowKilling)
        .Field("speed02", &MonsterEnemy::speed02)
        .Field("speed03", &MonsterEnemy::speed03)
        .Field("rotateSpeed", &MonsterEnemy::rotateSpeed)
        .Field("waitingMoveWall", &MonsterEnemy::waitingMoveWall)
        .Field("waitAttacking", &MonsterEnemy::waitAttacking)
        .Field("beginSpeed", &MonsterEnemy::beginSpeed)
        .Field("myAnimator", &MonsterEnemy::myAnimator)
        .Field("lastPos", &MonsterEnemy::lastPos)
        .Field("cubePos", &MonsterEnemy::cubePos)
        .Field("escapeTarget", &MonsterEnemy::escapeTarget)
        .Field("backIceCube", &MonsterEnemy::backIceCube)
        .Field("testObj", &MonsterEnemy::testObj)
        .Field("myTarget", &MonsterEnemy::myTarget)
        .Field("bloodPart", &MonsterEnemy::bloodPart)
        .Field("myHealth", &MonsterEnemy::myHealth)
        .Field("hitPart", &MonsterEnemy::hitPart)
        .Field("bloodPool", &MonsterEnemy::bloodPool)
        .Field("partPos", &MonsterEnemy::partPos)
        .Field("playerTrans", &MonsterEnemy::playerTrans)
        .Field("hitPosition", &MonsterEnemy::hitPosition)
        .Field("escapePos", &MonsterEnemy::escapePos)
        .Op("AttackDamage", &MonsterEnemy::AttackDamage)
        .Op("AttackWin", &MonsterEnemy::AttackWin)
        .Op("Lose", &MonsterEnemy::Lose)
        .Op("HealthCorountine", &MonsterEnemy::HealthCorountine);
}

// ---- the frame step ------------------------------------------------------------

void MonsterEnemy::Update() {
    CountIn();
    MountainIce* mountain = MountainIce::MyInstance();
    if (!mountain) return;
    if (mountain->dinoSave || mountain->dinoFail) {
        // A freed dinosaur wins over a fallen wall.
        if (mountain->dinoSave)
            EscapeStep();
        else
            ChaseStep();
        return;
    }
    if (moveBack) BackOffStep();
    // While the target cube still flies into its slot the enemy stands as it is.
    if (moveCube && !(backCube && backCube->move)) ApproachStep();
}

void MonsterEnemy::CountIn() {
    GameManager* gm = GameManager::Instance();
    if (once || !gm || !gm->starting) return;
    gm->enemyCount++;
    if (waitingEnemy)
        ExampleCoroutine02();
    else
        ExampleCoroutine();
    once = true;
}

// ---- the wall ------------------------------------------------------------------

size_t MonsterEnemy::LaidCubeCount() const { return backIceCube ? backIceCube->backCubePositions02.size() : 0; }

// Claims the most recently laid cube: its slot becomes the next one to fill.
void MonsterEnemy::PickTarget(bool fixApproachNow) {
    BackIceCube& wall = *backIceCube;
    size_t n = wall.backCubePositions02.size();
    myTarget = wall.backCubePositions02.back();
    wall.backCubePositions.insert(wall.backCubePositions.begin(), wall.AllbackCubePositions[n - 1]);
    wall.backCubePositions02.pop_back();
    backCube = myTarget ? myTarget->GetComponent<BackCube>() : nullptr;
    if (fixApproachNow || !(backCube && backCube->move)) {
        Vec3 cube = myTarget ? myTarget->transform().position() : transform().position();
        cubePos = Vec3(cube.x, transform().position().y, cube.z - kCubeStandOff);
    } else {
        onceChecking = false;  // the approach step fixes the point once the cube has landed
    }
}

void MonsterEnemy::ApproachStep() {
    if (!myTarget) {
        // Set out while the wall held fewer than two cubes: wait, standing, for
        // the first cube the wall holds. Until play has started only the enemy
        // that ends the opening may take one, so a waiting enemy never takes
        // the cube that the opening depends on.
        GameManager* gm = GameManager::Instance();
        bool mayTake = allow || (gm && gm->CheckState(GameState::Play));
        if (!mayTake || LaidCubeCount() == 0) return;
        PickTarget(false);
        if (backCube && backCube->move) return;
    }
    Vec3 cube = myTarget ? myTarget->transform().position() : cubePos;
    if (!onceChecking) {
        cubePos = Vec3(cube.x, transform().position().y, cube.z - kCubeStandOff);
        onceChecking = true;
    }
    float speed = beginning ? beginSpeed : speed03;
    Vec3 position = math::MoveTowards(transform().position(), cubePos, speed * Time::deltaTime());
    transform().SetPosition(position);
    SetRun(true);
    TurnAlong(Vec3(cube.x - position.x, 0.0f, cube.z - position.z + kFacingReach));
    if (math::Distance(position, cubePos) >= kCubeReach) return;

    coroutineAttack = false;
    SetRun(false);
    moveCube = false;
    AttackWaitCoroutine();
    if (!beginning) return;
    beginning = false;
    if (!allow) return;
    // The opening ends: the play camera takes over and the character is released.
    GameManager* gm = GameManager::Instance();
    if (gm->camera00) gm->camera00->SetActive(false);
    if (gm->camera01) gm->camera01->SetActive(true);
    gm->SetState(GameState::Play);
    if (gm->tipSlide) gm->tipSlide->SetActive(true);
}

// The attack animation may carry the enemy forward; this brings it back.
void MonsterEnemy::BackOffStep() {
    Vec3 position = math::MoveTowards(transform().position(), lastPos, speed02 * Time::deltaTime());
    transform().SetPosition(position);
    if (math::Distance(position, lastPos) >= kBackReach) return;
    moveBack = false;
    WaitAttacking();
}

// ---- after the rescue or the fall of the wall -------------------------------------

void MonsterEnemy::EscapeStep() {
    if (!once01) {
        DrawEscapeTarget();
        escape = true;
        once01 = true;
        SetRun(false);
        if (myHealth) myHealth->SetActive(true);
    }
    if (!escape || escapePos.empty()) return;
    Vec3 position = math::MoveTowards(transform().position(), escapeTarget, speed03 * Time::deltaTime());
    transform().SetPosition(position);
    SetRun(true);
    TurnAlong(Flat(escapeTarget - position));
    if (math::Distance(position, escapeTarget) < kBackReach) DrawEscapeTarget();
}

void MonsterEnemy::DrawEscapeTarget() {
    if (escapePos.empty()) return;
    const Ref<GameObject>& point = escapePos[Random::Range(0, static_cast<int>(escapePos.size()))];
    escapeTarget = point ? point->transform().position() : transform().position();
}

void MonsterEnemy::ChaseStep() {
    if (!once02) {
        killPlayer = true;
        GameManager* gm = GameManager::Instance();
        playerTrans = gm && gm->player ? &gm->player->gameObject() : nullptr;
        once02 = true;
    }
    if (!killPlayer || !playerTrans) return;
    Vec3 player = playerTrans->transform().position();
    Vec3 position = math::MoveTowards(transform().position(), player, beginSpeed * Time::deltaTime());
    transform().SetPosition(position);
    SetRun(true);
    TurnAlong(Flat(player - position));
    if (math::Distance(position, player) >= kPlayerReach) return;
    SetRun(false);
    if (myAnimator) myAnimator->SetTrigger("attackEnd");
    killPlayer = false;
}

// Turning is limited per frame by the time since start-up, so it becomes
// immediate a few seconds into the game.
void MonsterEnemy::TurnAlong(const Vec3& direction) {
    Quat target = math::LookRotation(direction, math::kUp);
    float maxDegrees = static_cast<float>(Time::time()) * rotateSpeed;
    transform().SetRotation(math::RotateTowards(transform().rotation(), target, maxDegrees));
}

void MonsterEnemy::SetRun(bool run) {
    if (myAnimator) myAnimator->SetBool("run", run);
}

// ---- timed sequences ------------------------------------------------------------

Sequence MonsterEnemy::ExampleCoroutine() { return SetOut(waitingMoveWall); }

// Waiting enemies set out after 8 to 12 whole seconds.
Sequence MonsterEnemy::ExampleCoroutine02() { return SetOut(Random::Range(8, 13)); }

Sequence MonsterEnemy::SetOut(double delay) {
    co_await Wait(delay);
    moveCube = true;
    beginning = true;
    // With fewer than two cubes the enemy takes no target now; the approach
    // step waits for one.
    if (LaidCubeCount() >= 2) PickTarget(true);
}

Sequence MonsterEnemy::AttackWaitCoroutine() {
    coroutineAttack = true;
    if (myAnimator) myAnimator->SetTrigger("attack");
    lastPos = transform().position();
    co_await Wait(1.0);
    moveBack = true;
}

Sequence MonsterEnemy::WaitAttacking() {
    co_await Wait(waitAttacking);
    myTarget = nullptr;
    if (LaidCubeCount() == 0) {
        // The wall has fallen: the level is lost.
        if (MountainIce* mountain = MountainIce::MyInstance()) mountain->dinoFail = true;
        if (GameManager* gm = GameManager::Instance()) {
            if (gm->fillAmount) gm->fillAmount->fillAmount = 0.0f;
            if (gm->percentText) gm->percentText->SetText("0%");
        }
    } else {
        PickTarget(false);
    }
    if (myTarget) moveCube = true;
}

// ---- blows and the health bar -------------------------------------------------------

void MonsterEnemy::AttackDamage() {
    if (hitPart) {
        Vec3 at = hitPosition ? hitPosition->transform().position() : transform().position();
        Instantiate(*hitPart, at, hitPart->transform().rotation());
    }
    if (backIceCube && myTarget) backIceCube->DestroyCubeOne(myTarget.Get());
}

void MonsterEnemy::AttackWin() {
    if (!allowKilling) return;
    GameManager* gm = GameManager::Instance();
    Player* player = gm ? gm->player.Get() : nullptr;
    if (player) {
        if (player->bloodPart) Instantiate(*player->bloodPart, player->transform().position(), math::kIdentity);
        if (player->myAnimator) player->myAnimator->SetBool("die", true);
    }
    Lose();
}

void MonsterEnemy::Lose() {
    GameManager* gm = GameManager::Instance();
    PanelManager* panels = gm ? gm->panelManager.Get() : nullptr;
    if (!panels) return;
    panels->ChangeState(Panels::HUDPanel, false, 0.0f);
    panels->ChangeState(Panels::GameOverPanel, true, 0.5f);
}

void MonsterEnemy::HealthCorountine() { HealthLow(); }

Sequence MonsterEnemy::HealthLow() {
    while (healthImage && healthImage->fillAmount > 0.0f) {
        float fill = healthImage->fillAmount - kHealthStep;
        // A full bar drains in exactly 20 steps, whatever the rounding of the sum.
        healthImage->fillAmount = fill < kHealthStep * 1e-3f ? 0.0f : fill;
        co_await Wait(kHealthStep);
    }
    if (myHealth) myHealth->SetActive(false);
}

DT_COMPONENT(MonsterEnemy);

}  // namespace dt
