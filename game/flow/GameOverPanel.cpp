/*
 * Sets off the whole lost-level screen each time the panel is enabled: two timed reveals, the
 * failure report and the sound. The replay button then leads to the game manager's scene reload.
 */
#include "game/flow/GameOverPanel.h"

#include "game/flow/GameManager.h"
#include "game/flow/WaitAndEnable.h"
#include "platform/audio/Audio.h"
#include "platform/data/Registry.h"
#include "platform/services/PublisherSdk.h"

namespace dt {

void GameOverPanel::Reflect(Fields<GameOverPanel>& f) {
    f.Field("tryAgainText", &GameOverPanel::tryAgainText)
        .Field("replayButton", &GameOverPanel::replayButton)
        .Op("Replay", &GameOverPanel::Replay);
}

void GameOverPanel::OnEnable() {
    WaitAndEnable(*this, 0.0f, tryAgainText);
    WaitAndEnable(*this, 1.0f, replayButton);
    // A loss before the SDK is ready goes unreported.
    if (PublisherSdk::IsInitialized()) PublisherSdk::LevelFailed();
    Audio::Play("game.over");
}

void GameOverPanel::Replay() { GameManager::Instance()->Replay(); }

DT_COMPONENT(GameOverPanel);

}  // namespace dt
