#include "game/flow/GameManager.h"

#include "game/economy/CoinManager.h"
#include "game/feel/TapticManager.h"
#include "game/flow/PanelManager.h"
#include "game/levels/FileManager.h"
#include "game/levels/LevelManager.h"
#include "game/player/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneManager.h"
#include "platform/render/VirtualCamera.h"
#include "platform/services/PublisherSdk.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dt {

void GameManager::Reflect(Fields<GameManager>& f) {
    // Wakes before every other behaviour, so that the singleton and the
    // services are in place when they look for them.
    f.Order(-1000)
        .Field("followcamVirtual03", &GameManager::followcamVirtual03)
        .Field("camera00", &GameManager::camera00)
        .Field("camera01", &GameManager::camera01)
        .Field("camera02", &GameManager::camera02)
        .Field("tipObject", &GameManager::tipObject)
        .Field("tipSlide", &GameManager::tipSlide)
        .Field("safetyUI", &GameManager::safetyUI)
        .Field("player", &GameManager::player)
        .Field("joystick", &GameManager::joystick)
        .Field("percentText", &GameManager::percentText)
        .Field("fillAmount", &GameManager::fillAmount);
}

void GameManager::Awake() {
    Application::SetTargetFrameRate(60);
    Application::SetMultiTouchEnabled(false);
    if (instance && instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    if (!PublisherSdk::IsInitialized()) PublisherSdk::OnInitialized().Add<&GameManager::OnInitialized>(this);
    panelManager = GetComponent<PanelManager>();
    levelManager = GetComponent<LevelManager>();
    coinManager = GetComponent<CoinManager>();
    tapticManager = GetComponent<TapticManager>();
    fileManager = GetComponent<FileManager>();
    if (levelManager && levelManager->IsLevelUp()) {
        if (panelManager) panelManager->ChangeState(Panels::HomePanel, true, 0);
        levelManager->LevelUp(false);
        SetState(GameState::Start);
    }
}

void GameManager::OnDisable() { PublisherSdk::OnInitialized().Remove<&GameManager::OnInitialized>(this); }

void GameManager::SetState(GameState state) {
    if (state == GameState::Replay) {
        Replay();
        return;
    }
    gameState = state;
    Trace::Event("state").Str("value", EnumName(state)).Emit();
}

void GameManager::Replay() { Engine::Current().scenes().ReloadActiveScene(); }

void GameManager::OnInitialized() { PublisherSdk::GameplayStarted(); }

DT_COMPONENT(GameManager);

}  // namespace dt
