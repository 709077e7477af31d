#include "game/player/Player.h"

#include "game/controls/JoystickSteering.h"
#include "game/levels/GameState.h"
#include "game/levels/LevelOutcome.h"
#include "game/player/BreakableIce.h"
#include "game/player/FlyingCube.h"
#include "game/player/IceBlock.h"
#include "game/wall/CubePool.h"
#include "game/wall/WallCube.h"
#include "game/wall/WallZone.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/fracture/FractureGeometry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

namespace dt {

namespace {
// The dig ray sees every layer but 0 (the default: ground, walls) and 3 (the
// character itself). The first thing it meets decides: a monster, a cube in
// flight or the dinosaur in front of a block hides the block. The wall
// zone's trigger does not get in the way from inside it, where the
// character digs the mountain: a ray does not hit a box it starts in.
constexpr int kDigLayerMask = ~((1 << 0) | (1 << 3));
// Each carried cube sits this far above the one below it.
constexpr float kStackStep = 0.187f;
// The run to the dinosaur ends this close to it.
constexpr float kDinoReach = 1.0f;
// Turning towards the dinosaur: degrees per second since the game started.
constexpr float kDinoTurnRate = 4.0f;
constexpr float kLayingStep = 0.2f;
constexpr float kReleaseStep = 0.2f;
}  // namespace

void Player::Reflect(Fields<Player>& f) {
    f.Field("animator", &Player::animator)
        .Field("body", &Player::body)
        .Field("stackHolder", &Player::stackHolder)
        .Field("emptyStackLanding", &Player::emptyStackLanding)
        .Field("backSlots", &Player::backSlots)
        .Field("flyingCubeTemplate", &Player::flyingCubeTemplate)
        .Field("pickaxeTrail", &Player::pickaxeTrail)
        .Field("bloodEffect", &Player::bloodEffect)
        .Field("pickaxe", &Player::pickaxe)
        .Field("runSpeed", &Player::runSpeed)
        .Field("rescueRunSpeed", &Player::rescueRunSpeed)
        .Field("digReach", &Player::digReach)
        .Field("digDamage", &Player::digDamage)
        .Field("cubesPerBlock", &Player::cubesPerBlock);
}

void Player::Validate(DataProblems& problems) const {
    if (backSlots.size() < 3)
        problems.push_back({"backSlots", "needs at least 3 slots: the third is where the first carried cube sits"});
}

int Player::DigDamage() const {
    LevelOutcome* outcome = LevelOutcome::Instance();
    return digDamage - (outcome ? outcome->digDamageReduction : 0);
}

void Player::Awake() {
    instance = this;
    steering = GetComponent<JoystickSteering>();
}

void Player::OnEnable() { LevelOutcome::Changed.Add<&Player::OnOutcomeChanged>(this); }
void Player::OnDisable() { LevelOutcome::Changed.Remove<&Player::OnOutcomeChanged>(this); }

// The carried stack goes when the dinosaur is freed or the loss watch has run.
void Player::OnOutcomeChanged() {
    LevelOutcome* outcome = LevelOutcome::Instance();
    if (stackDropped || !outcome || !(outcome->DinoFreed() || outcome->LossWatchDone())) return;
    stackDropped = true;
    if (stackHolder) stackHolder->SetActive(false);
}

// ---- every frame: running, stopping, the rescue run ----------------------------

void Player::Update() {
    LevelOutcome* outcome = LevelOutcome::Instance();
    bool playing = PlayState::Is(GameState::Play);
    bool freed = outcome && outcome->DinoFreed();
    bool fallen = outcome && outcome->WallFallen();

    if (playing && !freed && !fallen) {
        if (!JoystickSteering::FingerDown()) {
            Stop();
            return;
        }
        if (std::optional<Vec2> heading = steering ? steering->Heading() : std::nullopt) Run(*heading);
    } else if (playing && freed) {
        if (!levelDecided) {
            if (body) body->SetKinematic(true);
            levelDecided = true;
            if (body) body->SetUseGravity(false);
        }
        if (rescueTarget)
            RescueRun();
        else
            Stop();
    } else if (fallen && !levelDecided) {
        if (animator) animator->SetBool("run", false);
        if (body) body->SetVelocity(Vec3(0.0f));
        levelDecided = true;
    }
}

void Player::Run(Vec2 heading) {
    if (animator) {
        animator->SetBool("run", true);
        animator->SetBool("dig", false);
    }
    if (steering) steering->Face(heading);
    if (body) body->SetVelocity(transform().forward() * runSpeed);
    running = true;
    // A run cancels the swing under way; the pickaxe keeps its block.
    swinging = false;
    if (pickaxeTrail) pickaxeTrail->SetActive(false);
    blockBeingDug_ = nullptr;
}

void Player::Stop() {
    if (animator) animator->SetBool("run", false);
    if (body) body->SetVelocity(Vec3(0.0f));
    running = false;
}

void Player::Die() {
    if (bloodEffect) Instantiate(*bloodEffect, transform().position(), math::kIdentity);
    if (animator) animator->SetBool("die", true);
}

void Player::StartRescueRun(Ref<GameObject> dino) { rescueTarget = dino; }

void Player::RescueRun() {
    Vec3 dino = rescueTarget->transform().position();
    Vec3 p = transform().position();
    math::Step step = math::StepTowards(p, Vec3(dino.x, p.y, dino.z), rescueRunSpeed * Time::deltaTime(), kDinoReach);
    transform().SetPosition(step.position);
    if (animator) animator->SetBool("run", true);
    transform().SetRotation(math::TurnTowards(transform().rotation(),
                                              Vec3(dino.x - step.position.x, 0.0f, dino.z - step.position.z),
                                              kDinoTurnRate * Time::timeF()));
    if (!step.arrived) return;
    gameObject().SetActive(false);
    LevelOutcome* outcome = LevelOutcome::Instance();
    if (outcome && outcome->rider) outcome->rider->SetActive(true);
    Mounted.Invoke();
}

// ---- every physics step: the dig look-out and the wall-laying pulse ---------------

void Player::FixedUpdate() {
    LevelOutcome* outcome = LevelOutcome::Instance();
    bool decided = outcome && outcome->Decided();
    blockAhead_ = running && !decided ? FindBlockAhead() : nullptr;
    if (!swinging && !running && !decided) LookOut();
    if (inWallZone && readyToLay) LayAfterAStep(wall);
}

bool Player::BringsCubesToTheWall() const {
    const WallZone* zone = WallZone::Current();
    return !carried.empty() && !inWallZone && zone && !zone->freeSlots().empty();
}

IceBlock* Player::FindBlockAhead() const {
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), transform().forward(), hit, digReach, kDigLayerMask)) return nullptr;
    GameObject& found = hit.collider->gameObject();
    return found.CompareTag("IceCube") ? found.GetComponent<IceBlock>() : nullptr;
}

void Player::LookOut() {
    IceBlock* block = FindBlockAhead();
    if (!block) return;
    if (pickaxe) pickaxe->target = block->GetComponent<FractureGeometry>();
    if (animator) animator->SetBool("dig", true);
    if (pickaxeTrail) pickaxeTrail->SetActive(true);
    blockBeingDug_ = block;
    swinging = true;
}

// ---- the wall zone ------------------------------------------------------------------

void Player::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("WallZone")) return;
    wall = other.GetComponent<WallZone>();
    inWallZone = true;
    readyToLay = true;
    if (wall) wall->Entered();
}

void Player::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("WallZone")) return;
    inWallZone = false;
    readyToLay = false;
}

// ---- digging ----------------------------------------------------------------------

void Player::Dig() {
    LevelOutcome* outcome = LevelOutcome::Instance();
    if (outcome && outcome->WallFallen()) return;
    // Only a hit of the swing still under way releases cubes.
    if (pickaxe && pickaxe->Hit(DigDamage()) && blockBeingDug_) ReleaseCubes(*blockBeingDug_);
}

void Player::EndSwing() {
    if (pickaxeTrail) pickaxeTrail->SetActive(false);
    if (animator) animator->SetBool("dig", false);
    swinging = false;
    blockBeingDug_ = nullptr;
}

// ---- the cubes a broken block releases, and the stack on the back -----------------

void Player::ReleaseCubes(const IceBlock& block) { ReleaseOneByOne(block.releasePoint, block.waypoints); }

Sequence Player::ReleaseOneByOne(Ref<GameObject> releasePoint, std::vector<Ref<GameObject>> waypoints) {
    for (int count = 0; count < cubesPerBlock; ++count) {
        co_await Wait(kReleaseStep);
        if (!flyingCubeTemplate || !releasePoint) co_return;
        GameObject* cube = Instantiate(*flyingCubeTemplate, releasePoint->transform().position(), math::kIdentity);
        if (FlyingCube* flying = cube->GetComponent<FlyingCube>()) flying->Launch(waypoints);
    }
}

void Player::Halt() {
    if (body) body->SetVelocity(Vec3(0.0f));
}

void Player::AddHiddenCube() {
    CubePool* pool = CubePool::Instance();
    GameObject* cube = pool ? pool->FreeCube() : nullptr;
    // With the pool exhausted nothing is carried.
    if (!cube || !stackHolder || backSlots.size() < 3) return;
    WallCube* wallCube = cube->GetComponent<WallCube>();
    if (!wallCube) return;
    Vec3 local(0.0f);
    if (carried.empty() || !carried.back()) {
        if (backSlots[2]) local = backSlots[2]->transform().localPosition();
    } else {
        local = carried.back()->transform().localPosition() + Vec3(0.0f, kStackStep, 0.0f);
    }
    wallCube->Carry(stackHolder->transform(), local);
    carried.push_back(cube);
}

void Player::RevealCube(int index) {
    if (index < 0 || index >= CarriedCount() || !carried[index]) return;
    if (WallCube* wallCube = carried[index]->GetComponent<WallCube>()) wallCube->Reveal();
}

// ---- laying cubes into the wall -----------------------------------------------------

Sequence Player::LayAfterAStep(Ref<WallZone> zone) {
    readyToLay = false;
    co_await Wait(kLayingStep);
    if (zone) LayTopCube(*zone);
    readyToLay = true;
}

void Player::LayTopCube(WallZone& zone) {
    if (carried.empty() || !zone.Lay(carried.back())) return;
    carried.pop_back();
}

DT_COMPONENT(Player);

}  // namespace dt
