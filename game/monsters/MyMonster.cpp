/*
 * Runs the dinosaur from its waking, through the ride, to the won level, as timed sequences around
 * a per-frame step. Setting Alive starts the waking, which ends by setting the player's moveTRex;
 * ExampleCoroutine02 later sets move, and DriveStep then steers from the joystick. Contact with an
 * enemy sets attacking and clears move until AttackEnd, with Attacked counting the kill. Once
 * killEnemy equals the game manager's enemyCount, WinCoroutine takes over and AttackEnd no longer
 * gives move back.
 */
#include "game/monsters/MyMonster.h"

#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/HUDPanel.h"
#include "game/flow/PanelManager.h"
#include "game/monsters/MonsterEnemy.h"
#include "game/player/Player.h"
#include "game/player/TriggerExplosionOnCollision.h"
#include "game/wall/MountainIce.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/FloatingJoystick.h"

namespace dt {

namespace {
constexpr int kCoinsPerKill = 10;
// The blood pool lies just above the ground so that it does not flicker in it.
constexpr float kPoolLift = 0.01f;
}  // namespace

void MyMonster::Reflect(Fields<MyMonster>& f) {
    f.Field("joystick", &MyMonster::joystick)
        .Field("Alive", &MyMonster::Alive)
        .Field("move", &MyMonster::move)
        .Field("rotating", &MyMonster::rotating)
        .Field("myAnimator", &MyMonster::myAnimator)
        .Field("monsterEnemy", &MyMonster::monsterEnemy)
        .Field("target", &MyMonster::target)
        .Field("targetRot", &MyMonster::targetRot)
        .Field("speed", &MyMonster::speed)
        .Field("rotateSpeed", &MyMonster::rotateSpeed)
        .Field("rb", &MyMonster::rb)
        .Field("meshRenderer", &MyMonster::meshRenderer)
        .Field("myCollider", &MyMonster::myCollider)
        .Field("fractureOn", &MyMonster::fractureOn)
        .Field("myMat", &MyMonster::myMat)
        .Field("killEnemy", &MyMonster::killEnemy)
        .Op("ControlCoroutine02", &MyMonster::ControlCoroutine02)
        .Op("Attacked", &MyMonster::Attacked)
        .Op("AttackEnd", &MyMonster::AttackEnd)
        .Op("Win", &MyMonster::Win);
}

// ---- the frame step ------------------------------------------------------------

void MyMonster::Update() {
    // Alive is a one-shot request: left set, it would start another waking sequence on every
    // frame.
    if (Alive) {
        ExampleCoroutine();
        Alive = false;
    }
    if (move) DriveStep();
    // Each frame closes a share of the remaining turn, so it slows near targetRot: rotateSpeed 2
    // over a 0.02 s frame gives a share of 0.04.
    if (rotating && targetRot)
        transform().SetRotation(
            math::Slerp(transform().rotation(), targetRot->transform().rotation(), Time::deltaTime() * rotateSpeed));
}

// The joystick gives the heading on the ground; how far it is pushed does not
// change the speed.
void MyMonster::DriveStep() {
    // Release also clears the velocity the body has picked up, since driving moves the transform
    // and not the body.
    if (!Input::GetPointerHeld()) {
        SetRun(false);
        if (rb) rb->SetVelocity(Vec3(0.0f));
        return;
    }
    Vec2 direction = joystick ? joystick->Direction() : Vec2(0.0f);
    // Without a heading there is nothing to look along, so a held but centred stick leaves
    // position, facing and the run flag as they were.
    if (direction.x == 0.0f && direction.y == 0.0f) return;
    SetRun(true);
    Vec3 position = transform().position();
    transform().LookAt(position + Vec3(direction.x, 0.0f, direction.y));
    // The forward vector is read after LookAt, so the step follows the new heading: speed 5 over a
    // 0.02 s frame moves 0.1 units.
    transform().SetPosition(position + transform().forward() * (speed * Time::deltaTime()));
}

void MyMonster::SetRun(bool run) {
    if (myAnimator) myAnimator->SetBool("run", run);
}

// ---- breaking free and the ride ---------------------------------------------------

Sequence MyMonster::ExampleCoroutine() {
    // The waits add up to 4.6 s before the character may come: 1.5 on the new camera, 0.5 of
    // shaking, 0.1 after the shell cracks, 0.5 into the roar and 2.0 of turning.
    GameManager* gm = GameManager::Instance();
    MountainIce* mountain = MountainIce::MyInstance();
    if (mountain && mountain->wallParent) mountain->wallParent->SetActive(false);
    if (gm->camera01) gm->camera01->SetActive(false);
    if (gm->camera02) gm->camera02->SetActive(true);
    co_await Wait(1.5);

    Tween::ShakeRotation(transform(), 2.5f, Vec3(0.0f, 15.0f, 0.0f), 8, 90.0f, true, this);
    co_await Wait(0.5);

    if (fractureOn) fractureOn->CrackCube();
    if (meshRenderer && myMat) meshRenderer->SetMaterial(myMat);
    co_await Wait(0.1);

    if (myAnimator) {
        myAnimator->SetEnabled(true);
        myAnimator->SetTrigger("roar");
    }
    co_await Wait(0.5);

    rotating = true;
    co_await Wait(2.0);

    if (gm->player) gm->player->moveTRex = true;
}

Sequence MyMonster::ExampleCoroutine02() {
    GameManager* gm = GameManager::Instance();
    if (gm->tipObject) gm->tipObject->SetActive(true);
    co_await Wait(1.0);

    // The turn towards targetRot has to end before move is set, or Update would keep pulling the
    // rotation away from the joystick heading.
    rotating = false;
    // Gravity comes on together with a solid collider, because a trigger would not hold the body
    // up on the ground.
    if (rb) rb->SetUseGravity(true);
    if (myCollider) myCollider->SetTrigger(false);
    if (gm->camera02) gm->camera02->SetActive(false);
    MountainIce* mountain = MountainIce::MyInstance();
    if (mountain && mountain->camera03) mountain->camera03->SetActive(true);
    move = true;
    joystick = gm->joystick;
    GameObject* hud = gm->panelManager ? gm->panelManager->hudPanel.Get() : nullptr;
    if (HUDPanel* panel = hud ? hud->GetComponent<HUDPanel>() : nullptr) {
        panel->hideTip = false;
        if (panel->tip) panel->tip->SetActive(true);
    }
    if (mountain) mountain->killingTime = true;
}

void MyMonster::ControlCoroutine02() { ExampleCoroutine02(); }

// ---- attacks ---------------------------------------------------------------------

void MyMonster::OnTriggerStay(Collider& other) {
    GameManager* gm = GameManager::Instance();
    // Contact is reported again for as long as it lasts, so attacking keeps a blow from being
    // restarted; an enemy still touching after AttackEnd is taken then.
    if (!other.gameObject().CompareTag("Enemy") || !gm || killEnemy >= gm->enemyCount || attacking) return;
    MonsterEnemy* enemy = other.gameObject().GetComponent<MonsterEnemy>();
    if (!enemy) return;
    // Kept for Attacked, which runs later from the animation and takes no argument.
    monsterEnemy = enemy;
    if (myAnimator) myAnimator->SetTrigger("attack");
    attacking = true;
    move = false;
    enemy->escape = false;
    if (enemy->myAnimator) enemy->myAnimator->SetBool("run", false);
    SetRun(false);
}

void MyMonster::Attacked() {
    MonsterEnemy* enemy = monsterEnemy.Get();
    if (!enemy) return;
    enemy->HealthLow();
    if (enemy->myAnimator) enemy->myAnimator->SetBool("die", true);
    if (enemy->bloodPart) {
        Vec3 at = enemy->partPos ? enemy->partPos->transform().position() : enemy->transform().position();
        Instantiate(*enemy->bloodPart, at, math::kIdentity);
    }
    if (enemy->bloodPool)
        Instantiate(*enemy->bloodPool, enemy->transform().position() + Vec3(0.0f, kPoolLift, 0.0f),
                    enemy->bloodPool->transform().rotation());
    // The count rises before the comparison below: with enemyCount 3, the third blow makes it 3
    // and starts the victory.
    killEnemy++;
    GameManager* gm = GameManager::Instance();
    if (gm->coinManager) gm->coinManager->UpdateCoin(kCoinsPerKill, true, false);
    if (killEnemy == gm->enemyCount) WinCoroutine();
    // A dead enemy no longer reports contact.
    if (BoxCollider* collider = enemy->GetComponent<BoxCollider>()) Destroy(collider);
}

void MyMonster::AttackEnd() {
    attacking = false;
    // The victory sequence is already running after the last kill, and setting move here would let
    // the dinosaur be driven through it.
    if (killEnemy != GameManager::Instance()->enemyCount) move = true;
}

// ---- victory ---------------------------------------------------------------------

Sequence MyMonster::WinCoroutine() {
    // Completed is set 2.5 s after this point, following waits of 0.5, 1.5 and 0.5 s, and the
    // panels change after that.
    move = false;
    SetRun(false);
    MountainIce* mountain = MountainIce::MyInstance();
    if (mountain && mountain->camera03) mountain->camera03->SetActive(false);
    if (mountain && mountain->camera04) mountain->camera04->SetActive(true);
    co_await Wait(0.5);

    if (mountain && mountain->part01) mountain->part01->SetActive(true);
    if (mountain && mountain->part02) mountain->part02->SetActive(true);
    co_await Wait(1.5);

    if (myAnimator) myAnimator->SetTrigger("roar");
    co_await Wait(0.5);

    GameManager::Instance()->SetState(GameState::Completed);
    Win();
}

void MyMonster::Win() {
    PanelManager* panels = GameManager::Instance()->panelManager.Get();
    if (!panels) return;
    panels->ChangeState(Panels::HUDPanel, false, 0.0f);
    panels->ChangeState(Panels::LevelCompletePanel, true, 1.0f);
}

DT_COMPONENT(MyMonster);

}  // namespace dt
