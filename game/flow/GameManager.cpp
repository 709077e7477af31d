/*
 * Directs a play scene through the shared PlayState: Awake claims the singleton, resets that state
 * and settles how the scene opens, then events from the monsters, the dinosaur and the outcome
 * drive the camera cuts, state changes and end panels. The cameras form a chain in which a handler
 * switches off the one the step before switched on, so the events have to come in story order.
 * Replay takes a separate path: it reloads the scene and is not stored as a state.
 */
#include "game/flow/GameManager.h"

#include "game/feel/CameraShake.h"
#include "game/flow/PanelManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelOutcome.h"
#include "game/monsters/Dino.h"
#include "game/monsters/Monster.h"
#include "game/player/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneManager.h"
#include "platform/services/PublisherSdk.h"
#include "platform/ui/FloatingJoystick.h"

namespace dt {

void GameManager::Reflect(Fields<GameManager>& f) {
    // Wakes before every other behaviour, so that the singleton and the
    // services are in place when they look for them.
    f.Order(-1000)
        .Field("openingCamera", &GameManager::openingCamera)
        .Field("playCamera", &GameManager::playCamera)
        .Field("thawCamera", &GameManager::thawCamera)
        .Field("wallGauge", &GameManager::wallGauge)
        .Field("player", &GameManager::player)
        .Field("joystick", &GameManager::joystick)
        .Field("startsInPlay", &GameManager::startsInPlay)
        .Field("cameraShake", &GameManager::cameraShake);
}

void GameManager::Awake() {
    Application::SetTargetFrameRate(60);
    Application::SetMultiTouchEnabled(false);
    // A second manager removes its own object and returns before it touches the shared state, so
    // the live manager's level goes on undisturbed.
    if (instance && instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    // PlayState is static and outlasts a scene reload, so it is cleared first; clearing it after
    // the next line would wipe out the Play that startsInPlay sets.
    ResetPlayState();
    if (startsInPlay) SetState(GameState::Play);
    // Subscribed only while the SDK is still starting. Once it is up, a reloaded scene does not
    // report the gameplay start again through this handler.
    if (!PublisherSdk::IsInitialized()) PublisherSdk::OnInitialized().Add<&GameManager::OnInitialized>(this);
    panels = GetComponent<PanelManager>();
    levels = GetComponent<LevelManager>();
    // After a level-up the home panel is raised and the state goes back to Start, even where
    // startsInPlay had just set Play. The flag is then passed as false, so that a later reload
    // does not take this branch again.
    if (levels && levels->IsLevelUp()) {
        if (panels) panels->ChangeState(Panels::HomePanel, true, 0);
        levels->LevelUp(false);
        SetState(GameState::Start);
    }
}

void GameManager::OnEnable() {
    Monster::OpeningEnded.Add<&GameManager::OnOpeningEnded>(this);
    Dino::BreakingFree.Add<&GameManager::OnDinoBreakingFree>(this);
    Dino::RideStarted.Add<&GameManager::OnRideStarted>(this);
    Dino::Celebrating.Add<&GameManager::OnDinoCelebrating>(this);
    LevelOutcome::Changed.Add<&GameManager::OnOutcomeChanged>(this);
}

// Takes off the five handlers OnEnable added, and the SDK one that Awake may have added.
void GameManager::OnDisable() {
    PublisherSdk::OnInitialized().Remove<&GameManager::OnInitialized>(this);
    Monster::OpeningEnded.Remove<&GameManager::OnOpeningEnded>(this);
    Dino::BreakingFree.Remove<&GameManager::OnDinoBreakingFree>(this);
    Dino::RideStarted.Remove<&GameManager::OnRideStarted>(this);
    Dino::Celebrating.Remove<&GameManager::OnDinoCelebrating>(this);
    LevelOutcome::Changed.Remove<&GameManager::OnOutcomeChanged>(this);
}

void GameManager::OnDestroy() {
    // A duplicate being destroyed fails this test, so it cannot reset the state under the live
    // manager.
    if (instance.Get() == this) ResetPlayState();
}

void GameManager::ResetPlayState() {
    PlayState::current_ = GameState::Start;
    PlayState::playPressed_ = false;
}

void GameManager::SetState(GameState state) {
    // Returns before the store and the trace, so PlayState does not hold Replay.
    if (state == GameState::Replay) {
        Replay();
        return;
    }
    PlayState::current_ = state;
    Trace::Event("state").Str("value", EnumName(state)).Emit();
}

void GameManager::Replay() { Engine::Current().scenes().ReloadActiveScene(); }

void GameManager::OnInitialized() { PublisherSdk::GameplayStarted(); }

// ---- the level's story --------------------------------------------------------------

void GameManager::CutTo(const Ref<GameObject>& from, const Ref<GameObject>& to) {
    // Either side may be empty and is then skipped; the old camera goes off before the new one
    // comes on.
    if (from) from->SetActive(false);
    if (to) to->SetActive(true);
}

// The opening ends: the play camera takes over and the character is released.
void GameManager::OnOpeningEnded() {
    CutTo(openingCamera, playCamera);
    SetState(GameState::Play);
}

void GameManager::OnDinoBreakingFree() {
    CutTo(playCamera, thawCamera);
    if (cameraShake) cameraShake->ShakeCamera(0.35f, 0.15f);
}

void GameManager::OnRideStarted() {
    LevelOutcome* outcome = LevelOutcome::Instance();
    CutTo(thawCamera, outcome ? outcome->rideCamera : nullptr);
    if (Dino* dino = Dino::Current()) dino->TakeJoystick(joystick);
}

void GameManager::OnDinoCelebrating() {
    if (LevelOutcome* outcome = LevelOutcome::Instance()) CutTo(outcome->rideCamera, outcome->victoryCamera);
}

void GameManager::OnOutcomeChanged() {
    LevelOutcome* outcome = LevelOutcome::Instance();
    if (!outcome) return;
    // The outcome can change many times in a level. This latch hides the gauge on the first change
    // that finds the dinosaur freed, and endShown below does the same for the ending, so a later
    // change cannot repeat the jolt or raise a second panel.
    if (outcome->DinoFreed() && !gaugeHidden) {
        gaugeHidden = true;
        if (wallGauge) wallGauge->SetActive(false);
    }
    if (endShown || !(outcome->Won() || outcome->Lost())) return;
    endShown = true;
    if (outcome->Won()) SetState(GameState::Completed);
    // A loss is a monster's finishing blow.
    if (outcome->Lost() && cameraShake) cameraShake->ShakeCamera(0.25f, 0.2f);
    if (!panels) return;
    panels->ChangeState(Panels::HUDPanel, false, 0.0f);
    if (outcome->Won())
        panels->ChangeState(Panels::LevelCompletePanel, true, 1.0f);
    else
        panels->ChangeState(Panels::GameOverPanel, true, 0.5f);
}

DT_COMPONENT(GameManager);

}  // namespace dt
