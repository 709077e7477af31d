/*
 * Carries the dinosaur from its thaw to the level's win through a few flags shared by event
 * handlers, timed sequences and the frame step. A change of outcome sets wakePending, and the next
 * Update starts BreakFree, which ends by sending the player on the rescue run. The mounted event
 * then starts StartRide, which turns driven on. Contact with an enemy takes driving away,
 * StrikeLands counts the kill, and StrikeEnds gives driving back unless that kill was the last, in
 * which case Celebrate leads to the win.
 */
#include "game/monsters/Dino.h"

#include "game/controls/JoystickSteering.h"
#include "game/economy/Wallet.h"
#include "game/feel/WobbleOnStart.h"
#include "game/levels/LevelOutcome.h"
#include "game/monsters/Monster.h"
#include "game/player/BreakableIce.h"
#include "game/player/Player.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace dt {

namespace {
constexpr int kCoinsPerKill = 10;
}  // namespace

void Dino::Reflect(Fields<Dino>& f) {
    f.Field("animator", &Dino::animator)
        .Field("body", &Dino::body)
        .Field("bodyCollider", &Dino::bodyCollider)
        .Field("meshRenderer", &Dino::meshRenderer)
        .Field("iceShell", &Dino::iceShell)
        .Field("freedMaterial", &Dino::freedMaterial)
        .Field("facing", &Dino::facing)
        .Field("rideSpeed", &Dino::rideSpeed)
        .Field("turnSpeed", &Dino::turnSpeed)
        .Op("StrikeLands", &Dino::StrikeLands)
        .Op("StrikeEnds", &Dino::StrikeEnds);
}

Ref<FloatingJoystick> Dino::joystick() const { return steering ? steering->joystick : nullptr; }

void Dino::TakeJoystick(Ref<FloatingJoystick> joystick) {
    if (steering) steering->joystick = joystick;
}

void Dino::Awake() {
    current = this;
    steering = GetComponent<JoystickSteering>();
}

void Dino::OnEnable() {
    LevelOutcome::Changed.Add<&Dino::OnOutcomeChanged>(this);
    Player::Mounted.Add<&Dino::OnMounted>(this);
}

// Both events are static and outlive this component, so each handler added in OnEnable has to be
// removed here.
void Dino::OnDisable() {
    LevelOutcome::Changed.Remove<&Dino::OnOutcomeChanged>(this);
    Player::Mounted.Remove<&Dino::OnMounted>(this);
}

// Freed: it wakes on its next frame, once.
void Dino::OnOutcomeChanged() {
    LevelOutcome* outcome = LevelOutcome::Instance();
    // The outcome can change many times; woken stays true after the first freeing, so the
    // break-out cannot start again.
    if (woken || !outcome || !outcome->DinoFreed()) return;
    woken = true;
    wakePending = true;
}

void Dino::OnMounted() { StartRide(); }

// ---- the frame step ------------------------------------------------------------

void Dino::Update() {
    if (wakePending) {
        BreakFree();
        wakePending = false;
    }
    if (driven) DriveStep();
    // Each frame covers a fraction of the angle still left, so the turn slows as it nears the
    // goal: at turnSpeed 2 and a 0.02 s frame, 4% of the rest.
    if (turningToFacing && facing)
        transform().SetRotation(
            math::Slerp(transform().rotation(), facing->transform().rotation(), Time::deltaTime() * turnSpeed));
}

// How far the joystick is pushed does not change the speed.
void Dino::DriveStep() {
    if (!JoystickSteering::FingerDown()) {
        SetRun(false);
        if (body) body->SetVelocity(Vec3(0.0f));
        return;
    }
    std::optional<Vec2> heading = steering ? steering->Heading() : std::nullopt;
    // A finger that is down but gives no heading leaves position, rotation and the run animation
    // as they were.
    if (!heading) return;
    SetRun(true);
    steering->Face(*heading);
    transform().SetPosition(transform().position() + transform().forward() * (rideSpeed * Time::deltaTime()));
}

void Dino::SetRun(bool run) {
    if (animator) animator->SetBool("run", run);
}

// ---- breaking free and the ride ---------------------------------------------------

Sequence Dino::BreakFree() {
    // Counted from the call, the wobble comes at 1.5 s, the shell breaks at 2.0, the roar sounds
    // at 2.1, the turn starts at 2.6 and the rescue run at 4.6.
    LevelOutcome* outcome = LevelOutcome::Instance();
    if (outcome && outcome->wallCubeParent) outcome->wallCubeParent->SetActive(false);
    BreakingFree.Invoke();
    co_await Wait(1.5);

    WobbleOnStart::Wobble(transform(), this);
    co_await Wait(0.5);

    Audio::Play("dino.free");
    if (iceShell) iceShell->BreakAtOnce();
    if (meshRenderer && freedMaterial) meshRenderer->SetMaterial(freedMaterial);
    co_await Wait(0.1);

    if (animator) {
        animator->SetEnabled(true);
        animator->SetTrigger("roar");
    }
    Audio::Play("dino.roar");
    co_await Wait(0.5);

    turningToFacing = true;
    co_await Wait(2.0);

    if (Player* player = Player::Instance()) player->StartRescueRun(&gameObject());
}

Sequence Dino::StartRide() {
    RideStarting.Invoke();
    co_await Wait(1.0);

    // Must be off before driving starts, or Update would keep pulling the rotation towards facing
    // against the joystick.
    turningToFacing = false;
    if (body) body->SetUseGravity(true);
    if (bodyCollider) bodyCollider->SetTrigger(false);
    driven = true;
    RideStarted.Invoke();
    if (LevelOutcome* outcome = LevelOutcome::Instance()) outcome->BeginKillingTime();
}

// ---- attacks ---------------------------------------------------------------------

void Dino::OnTriggerStay(Collider& other) {
    LevelOutcome* outcome = LevelOutcome::Instance();
    // Contact is reported repeatedly while the bodies touch, so attacking keeps one blow from
    // starting another. With no enemies counted in yet, 0 >= 0 also stops here.
    if (!other.gameObject().CompareTag("Enemy") || !outcome || kills >= outcome->EnemiesInPlay() || attacking) return;
    Monster* enemy = other.gameObject().GetComponent<Monster>();
    if (!enemy) return;
    prey_ = enemy;
    if (animator) animator->SetTrigger("attack");
    attacking = true;
    driven = false;
    // Stops the enemy's flight, so it stays within reach until the blow lands.
    enemy->Caught();
    SetRun(false);
}

void Dino::StrikeLands() {
    Monster* enemy = prey_.Get();
    if (!enemy) return;
    enemy->Killed();
    // Counted before the comparison below, which has to include this kill.
    kills++;
    if (Wallet* wallet = Wallet::Instance()) wallet->UpdateCoin(kCoinsPerKill, true, false);
    LevelOutcome* outcome = LevelOutcome::Instance();
    if (outcome && kills == outcome->EnemiesInPlay()) Celebrate();
}

void Dino::StrikeEnds() {
    attacking = false;
    LevelOutcome* outcome = LevelOutcome::Instance();
    // With 3 enemies in play, the second kill gives 2 != 3 and driving resumes; after the third,
    // driven stays false through the celebration.
    if (outcome && kills != outcome->EnemiesInPlay()) driven = true;
}

// ---- victory ---------------------------------------------------------------------

Sequence Dino::Celebrate() {
    driven = false;
    SetRun(false);
    Celebrating.Invoke();
    co_await Wait(0.5);

    // The effects appear 0.5 s after the last blow, the roar follows at 2.0 s and the win at 2.5
    // s.
    LevelOutcome* outcome = LevelOutcome::Instance();
    if (outcome)
        for (const Ref<GameObject>& effect : outcome->victoryEffects)
            if (effect) effect->SetActive(true);
    co_await Wait(1.5);

    if (animator) animator->SetTrigger("roar");
    Audio::Play("dino.roar");
    co_await Wait(0.5);

    if (outcome) outcome->Win();
}

DT_COMPONENT(Dino);

}  // namespace dt
