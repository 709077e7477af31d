#include "game/player/Player.h"

#include "game/flow/GameManager.h"
#include "game/monsters/MyMonster.h"
#include "game/player/IceCubeObject.h"
#include "game/player/IceTrigger.h"
#include "game/player/ObjectPool.h"
#include "game/player/TriggerExplosionOnCollision.h"
#include "game/wall/BackCube.h"
#include "game/wall/BackIceCube.h"
#include "game/wall/MountainIce.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/fracture/FractureGeometry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/FloatingJoystick.h"

#include <cmath>

namespace dt {

namespace {
// The dig ray sees every layer but 0 (the default: ground, walls), 3 (the
// character itself) and 10 (what broken pieces pass through: the cubes, the
// wall zone, the monsters and the dinosaur).
constexpr int kDigLayerMask = ~((1 << 0) | (1 << 3) | (1 << 10));
// Each carried cube sits this far above the one below it.
constexpr float kStackStep = 0.187f;
// The run to the dinosaur ends this close to it.
constexpr float kDinoReach = 1.0f;
// Turning towards the dinosaur: degrees per second since the game started.
constexpr float kDinoTurnRate = 4.0f;
constexpr float kLayingStep = 0.2f;
constexpr float kReleaseStep = 0.2f;

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
}  // namespace

void Player::Reflect(Fields<Player>& f) {
    f.Field("joystick", &Player::joystick)
        .Field("myAnimator", &Player::myAnimator)
        .Field("rb", &Player::rb)
        .Field("mPosition", &Player::mPosition)
        .Field("backParent", &Player::backParent)
        .Field("firstPos", &Player::firstPos)
        .Field("secondPos", &Player::secondPos)
        .Field("rayPos", &Player::rayPos)
        .Field("backPosition", &Player::backPosition)
        .Field("blocks", &Player::blocks)
        .Field("seeCubeObject", &Player::seeCubeObject)
        .Field("cubeMaster", &Player::cubeMaster)
        .Field("trailWeapon", &Player::trailWeapon)
        .Field("bloodPart", &Player::bloodPart)
        .Field("rayCastSize", &Player::rayCastSize)
        .Field("fractureOn", &Player::fractureOn)
        .Field("iceTrigger", &Player::iceTrigger)
        .Field("myMonster", &Player::myMonster)
        .Field("moveSpeed", &Player::moveSpeed)
        .Field("moveSpeed02", &Player::moveSpeed02)
        .Field("rayCastDistance", &Player::rayCastDistance)
        .Field("move", &Player::move)
        .Field("swing", &Player::swing)
        .Field("defensePos", &Player::defensePos)
        .Field("moveTRex", &Player::moveTRex)
        .Field("blockCount", &Player::blockCount)
        .Field("punchingIceDamage", &Player::punchingIceDamage)
        .Field("cubeInsCount", &Player::cubeInsCount)
        .Field("mPos", &Player::mPos)
        .Field("backIceCube", &Player::backIceCube)
        .Field("enumWait", &Player::enumWait)
        .Field("once", &Player::once)
        .Field("once02", &Player::once02)
        .Op("Digging", &Player::Digging)
        .Op("AddBlock", &Player::AddBlock)
        .Op("EnableBlock", &Player::EnableBlock);
}

void Player::Validate(DataProblems& problems) const {
    if (backPosition.size() < 3)
        problems.push_back({"backPosition", "needs at least 3 slots: the third is where the first carried cube sits"});
    if (static_cast<int>(blocks.size()) != blockCount)
        problems.push_back({"blockCount", "must equal the number of entries of blocks"});
}

// ---- every frame: running, stopping, the rescue run ----------------------------

void Player::Update() {
    GameManager* gm = GameManager::Instance();
    MountainIce* mountain = MountainIce::MyInstance();
    bool playing = gm && gm->CheckState(GameState::Play);
    bool saved = mountain && mountain->dinoSave;
    bool failed = mountain && mountain->dinoFail;

    if (playing && !saved && !failed) {
        if (!Input::GetPointerHeld()) {
            Stop();
            return;
        }
        Vec2 direction = joystick ? joystick->Direction() : Vec2(0.0f);
        direction = {Finite(direction.x), Finite(direction.y)};
        // A finger held at the joystick's centre changes nothing.
        if (direction.x != 0.0f || direction.y != 0.0f) Run(direction);
    } else if (playing && saved) {
        if (!once) {
            myMonster = mountain->myMonster;
            if (rb) rb->SetKinematic(true);
            once = true;
            if (rb) rb->SetUseGravity(false);
        }
        if (moveTRex)
            RescueRun();
        else
            Stop();
    } else if (failed && !once) {
        if (myAnimator) myAnimator->SetBool("run", false);
        if (rb) rb->SetVelocity(Vec3(0.0f));
        once = true;
    }
}

void Player::Run(Vec2 direction) {
    if (myAnimator) {
        myAnimator->SetBool("run", true);
        myAnimator->SetBool("dig", false);
    }
    Vec3 p = transform().position();
    transform().LookAt(Vec3(p.x + direction.x, p.y, p.z + direction.y));
    if (rb) rb->SetVelocity(transform().forward() * moveSpeed);
    move = true;
    // A run cancels the swing under way; the cracking component keeps its block.
    swing = false;
    if (trailWeapon) trailWeapon->SetActive(false);
    iceTrigger = nullptr;
}

void Player::Stop() {
    if (myAnimator) myAnimator->SetBool("run", false);
    if (rb) rb->SetVelocity(Vec3(0.0f));
    move = false;
}

void Player::RescueRun() {
    if (!myMonster) return;
    Vec3 dino = myMonster->transform().position();
    Vec3 p = transform().position();
    p = math::MoveTowards(p, Vec3(dino.x, p.y, dino.z), moveSpeed02 * Time::deltaTime());
    transform().SetPosition(p);
    if (myAnimator) myAnimator->SetBool("run", true);
    Vec3 along(dino.x - p.x, 0.0f, dino.z - p.z);
    if (along != Vec3(0.0f)) {
        Quat look = math::LookRotation(along);
        transform().SetRotation(math::RotateTowards(transform().rotation(), look, kDinoTurnRate * Time::timeF()));
    }
    if (math::Distance(p, dino) >= kDinoReach) return;
    gameObject().SetActive(false);
    MountainIce* mountain = MountainIce::MyInstance();
    if (mountain && mountain->playerTemp) mountain->playerTemp->SetActive(true);
    myMonster->ExampleCoroutine02();
}

// ---- every physics step: the dig look-out and the wall-laying pulse ---------------

void Player::FixedUpdate() {
    MountainIce* mountain = MountainIce::MyInstance();
    bool saved = mountain && mountain->dinoSave;
    bool failed = mountain && mountain->dinoFail;
    if (!swing && !move && !saved && !failed) LookOut();
    if (defensePos && enumWait) ExampleCoroutine(backIceCube);
}

void Player::LookOut() {
    RaycastHit hit;
    if (!Physics::Raycast(transform().position(), transform().forward(), hit, rayCastDistance, kDigLayerMask)) return;
    GameObject& block = hit.collider->gameObject();
    if (!block.CompareTag("IceCube")) return;
    IceTrigger* trigger = block.GetComponent<IceTrigger>();
    if (!trigger) return;
    if (fractureOn) fractureOn->Explosives = block.GetComponent<FractureGeometry>();
    if (myAnimator) myAnimator->SetBool("dig", true);
    if (trailWeapon) trailWeapon->SetActive(true);
    iceTrigger = trigger;
    swing = true;
}

// ---- the wall zone ------------------------------------------------------------------

void Player::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("BackIceCube")) return;
    backIceCube = other.GetComponent<BackIceCube>();
    defensePos = true;
    enumWait = true;
    if (backIceCube && backIceCube->tip && backIceCube->tipArrow) backIceCube->tipArrow->SetActive(false);
}

void Player::OnTriggerExit(Collider& other) {
    if (!other.CompareTag("BackIceCube")) return;
    defensePos = false;
    enumWait = false;
}

// ---- digging ----------------------------------------------------------------------

void Player::Digging() {
    MountainIce* mountain = MountainIce::MyInstance();
    if (mountain && mountain->dinoFail) return;
    if (fractureOn) fractureOn->CrackCube(*this);
}

// ---- the cubes a broken block releases, and the stack on the back -----------------

void Player::IceCubeIns(Ref<GameObject> tPos, const std::vector<Ref<GameObject>>& posRounds) {
    mPos = tPos;
    ExampleCoroutineCube(tPos, posRounds);
}

Sequence Player::ExampleCoroutineCube(Ref<GameObject> tPos, std::vector<Ref<GameObject>> posRounds) {
    for (int count = 0; count < cubeInsCount; ++count) {
        co_await Wait(kReleaseStep);
        if (!cubeMaster || !tPos) co_return;
        GameObject* cube = Instantiate(*cubeMaster, tPos->transform().position(), math::kIdentity);
        if (IceCubeObject* flying = cube->GetComponent<IceCubeObject>()) flying->StartMove(posRounds);
    }
}

void Player::AddBlock() {
    ObjectPool* pool = ObjectPool::MyInstance();
    GameObject* cube = pool ? pool->GetPooledObject() : nullptr;
    // With the pool exhausted nothing is carried: the count stays the stack's length.
    if (!cube || !backParent || backPosition.size() < 3) return;
    ++blockCount;
    cube->SetActive(true);
    Transform& holder = backParent->transform();
    cube->transform().SetParent(&holder, true);
    if (blockCount == 1 || blocks.empty() || !blocks.back()) {
        if (backPosition[2]) cube->transform().SetLocalPosition(backPosition[2]->transform().localPosition());
    } else {
        cube->transform().SetLocalPosition(blocks.back()->transform().localPosition() + Vec3(0.0f, kStackStep, 0.0f));
    }
    cube->transform().SetRotation(holder.rotation());
    blocks.push_back(cube);
    if (MeshRenderer* look = cube->GetComponent<MeshRenderer>()) look->SetEnabled(false);
}

void Player::EnableBlock(int index) {
    if (index < 0 || index >= static_cast<int>(blocks.size()) || !blocks[index]) return;
    if (MeshRenderer* look = blocks[index]->GetComponent<MeshRenderer>()) look->SetEnabled(true);
}

// ---- laying cubes into the wall -----------------------------------------------------

Sequence Player::ExampleCoroutine(Ref<BackIceCube> wall) {
    enumWait = false;
    co_await Wait(kLayingStep);
    MoveCube(wall.Get());
    enumWait = true;
}

void Player::MoveCube(BackIceCube* wall) {
    if (!wall || wall->backCubePositions.empty() || blocks.empty()) return;
    Ref<GameObject> cube = blocks.back();
    Ref<GameObject> slot = wall->backCubePositions.front();
    if (cube) {
        MountainIce* mountain = MountainIce::MyInstance();
        Transform* wallParent = mountain && mountain->wallParent ? &mountain->wallParent->transform() : nullptr;
        cube->transform().SetParent(wallParent, true);
        if (slot) cube->transform().SetRotation(slot->transform().rotation());
        if (BackCube* laid = cube->GetComponent<BackCube>()) {
            laid->target = slot;
            laid->move = true;
        }
    }
    wall->backCubePositions02.push_back(cube);
    wall->backCubePositions.erase(wall->backCubePositions.begin());
    blocks.pop_back();
    --blockCount;
    wall->FillAmountBlock();
}

DT_COMPONENT(Player);

}  // namespace dt
