// The play scene's one manager: the game state every subsystem consults, the
// five services on its own object, the scene references through which the
// subsystems reach each other, and the reload that starts every new level.
#pragma once

#include "game/flow/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class PanelManager;
class LevelManager;
class CoinManager;
class TapticManager;
class FileManager;
class Player;
class FloatingJoystick;
class Text;
class Image;
class VirtualCamera;

class GameManager : public Component {
public:
    GameState gameState = GameState::Start;
    Ref<PanelManager> panelManager;
    Ref<LevelManager> levelManager;
    Ref<CoinManager> coinManager;
    Ref<TapticManager> tapticManager;
    Ref<FileManager> fileManager;
    Ref<VirtualCamera> followcamVirtual03;
    Ref<GameObject> camera00, camera01, camera02;
    Ref<GameObject> tipObject, tipSlide, safetyUI;
    Ref<Player> player;
    Ref<FloatingJoystick> joystick;
    Ref<Text> percentText;
    Ref<Image> fillAmount;
    int enemyCount = 0;
    bool starting = false;

    // The live manager, unchanged (no lookup); empty once it is destroyed.
    static GameManager* Instance() { return instance.Get(); }

    void Awake() override;
    void OnDisable() override;

    void SetState(GameState state);
    bool CheckState(GameState state) const { return gameState == state; }
    void Replay();
    void OnInitialized();

    static void Reflect(Fields<GameManager>& f);

private:
    static inline Ref<GameManager> instance;
};

}  // namespace dt
