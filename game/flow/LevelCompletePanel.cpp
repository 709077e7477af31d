#include "game/flow/LevelCompletePanel.h"

#include "game/economy/CoinBurst.h"
#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/flow/WaitAndEnable.h"
#include "game/levels/LevelManager.h"
#include "platform/audio/Audio.h"
#include "platform/data/Registry.h"
#include "platform/services/PublisherSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>

namespace dt {

namespace {
// The count-up never shows more than this many increments.
constexpr int kCountSteps = 25;
}  // namespace

void LevelCompletePanel::Reflect(Fields<LevelCompletePanel>& f) {
    f.Field("levelCompleteText", &LevelCompletePanel::levelCompleteText)
        .Field("replayButton", &LevelCompletePanel::replayButton)
        .Field("levelCollectable", &LevelCompletePanel::levelCollectable)
        .Field("totalCoinText", &LevelCompletePanel::totalCoinText)
        .Field("levelCoinText", &LevelCompletePanel::levelCoinText)
        .Field("coinBurst", &LevelCompletePanel::coinBurst)
        .Op("Earn", &LevelCompletePanel::Earn)
        .Op("Replay", &LevelCompletePanel::Replay);
}

void LevelCompletePanel::OnEnable() {
    GameManager* gm = GameManager::Instance();
    Wallet& wallet = *Wallet::Instance();
    ShowTotal(wallet.GetTotalCoin());
    // The label shows what was earned; a multiplier shows only in the payout.
    if (levelCoinText) levelCoinText->SetText("+" + std::to_string(wallet.LevelCoin()));
    if (PublisherSdk::IsInitialized()) PublisherSdk::LevelCompleted();
    Audio::Play("level.fanfare");
    WaitAndEnable(*this, 0.0f, levelCompleteText);
    WaitAndEnable(*this, 0.5f, levelCollectable);
    WaitAndEnable(*this, 1.0f, replayButton);
    // The win counts from here on, and so do its coins, paid out or not.
    gm->levelManager()->SaveLevel();
    if (wallet.LevelCoin() > 0) wallet.OwePayout(wallet.Payout());
}

void LevelCompletePanel::Earn() {
    // The payout can start only once.
    if (replayButton)
        if (Button* button = replayButton->GetComponent<Button>()) button->interactable = false;
    if (Wallet::Instance()->LevelCoin() < 1) {
        Replay();
        return;
    }
    SpreadCoins();
}

// A bonus level's payout leads into the chest room, which replays by itself.
void LevelCompletePanel::Replay() {
    GameManager* gm = GameManager::Instance();
    if (gm->levelManager()->IsBonusLevel()) {
        gm->panelManager()->ChangeState(Panels::LevelCompletePanel, false, 0.0f);
        gm->panelManager()->ChangeState(Panels::ChestPanel, true, 0.0f);
        return;
    }
    gm->SetState(GameState::Replay);
}

Sequence LevelCompletePanel::SpreadCoins() {
    co_await Wait(0.2f);
    int coin = Wallet::Instance()->Payout();
    if (coinBurst) coinBurst->Spawn();
    CountUp(coin);
}

Sequence LevelCompletePanel::CountUp(int coin) {
    co_await Wait(1.5f);  // the coins are on their way meanwhile
    Wallet& wallet = *Wallet::Instance();
    int totalCoin = wallet.GetTotalCoin();
    wallet.Pay(coin);
    // Small payments count up one by one; large ones jump to 25 short first.
    int additional = coin;
    int sub = 0;
    if (coin >= kCountSteps) {
        additional = kCountSteps;
        sub = coin - kCountSteps;
        ShowTotal(totalCoin + sub);
    }
    for (int i = 1; i <= additional; ++i) {
        ShowTotal(totalCoin + sub + i);
        co_await Wait(0.01f);
    }
    co_await Wait(0.4f);
    Replay();
}

void LevelCompletePanel::ShowTotal(int total) {
    if (totalCoinText) totalCoinText->SetText(std::to_string(total));
}

DT_COMPONENT(LevelCompletePanel);

}  // namespace dt
