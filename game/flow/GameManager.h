// The play scene's one manager: the game state every subsystem consults, the
// five services on its own object, and the director of the level's story: it
// follows the opening, the dinosaur and the level's outcome, and cuts the
// cameras and raises the panels at each moment (the hints have a board of
// their own, HintBoard). The reload
// that starts every new level goes through it.
#pragma once

#include "game/levels/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class PanelManager;
class LevelManager;
class Player;
class FloatingJoystick;
class CameraShake;

class GameManager : public Component {
public:
    Ref<GameObject> openingCamera, playCamera, thawCamera;
    Ref<GameObject> wallGauge;  // hidden when the dinosaur is freed
    Ref<Player> player;
    Ref<FloatingJoystick> joystick;  // handed to the dinosaur for the ride
    bool startsInPlay = false;       // a scene with no opening (the control scenes) plays at once
    Ref<CameraShake> cameraShake;    // the lens's: a short jolt when the dinosaur breaks out or a monster lands the last blow

    // The live manager, unchanged (no lookup); empty once it is destroyed.
    static GameManager* Instance() { return instance.Get(); }

    PanelManager* panelManager() const { return panels.Get(); }
    LevelManager* levelManager() const { return levels.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetState(GameState state);
    bool CheckState(GameState state) const { return PlayState::Is(state); }
    GameState state() const { return PlayState::Current(); }
    // The play button: enemies count themselves in on their next frame.
    void PressPlay() { PlayState::playPressed_ = true; }
    void Replay();
    void OnInitialized();

    static void Reflect(Fields<GameManager>& f);

private:
    // Where the game stands when no manager is live: at the start.
    static void ResetPlayState();
    void CutTo(const Ref<GameObject>& from, const Ref<GameObject>& to);
    void OnOpeningEnded();
    void OnDinoBreakingFree();
    void OnRideStarted();
    void OnDinoCelebrating();
    void OnOutcomeChanged();

    static inline Ref<GameManager> instance;

    Ref<PanelManager> panels;
    Ref<LevelManager> levels;
    bool gaugeHidden = false;
    bool endShown = false;
};

}  // namespace dt
