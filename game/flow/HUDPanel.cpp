/*
 * Fills the overlay when it is enabled and then follows the wallet through its change event until
 * it is disabled.
 */
#include "game/flow/HUDPanel.h"

#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "platform/data/Registry.h"
#include "platform/services/PublisherSdk.h"
#include "platform/ui/Text.h"

namespace dt {

void HUDPanel::Reflect(Fields<HUDPanel>& f) {
    f.Field("coinText", &HUDPanel::coinText)
        .Field("levelText", &HUDPanel::levelText);
}

void HUDPanel::OnEnable() {
    Wallet::Changed.Add<&HUDPanel::UpdateCoinText>(this);
    // The event tells only of later changes, so the first total is written by hand.
    UpdateCoinText();
    LevelManager* levels = GameManager::Instance()->levelManager();
    int level = levels->GetLevel();
    // A bonus level is played between regular ones and does not take a number.
    if (levelText) levelText->SetText(levels->IsBonusLevel() ? "BONUS" : "LEVEL " + std::to_string(level));
    // The report carries the number even on a bonus level: with level 7 stored, the text reads
    // BONUS and the report says 7.
    if (PublisherSdk::IsInitialized()) PublisherSdk::LevelStarted(std::to_string(level));
}

void HUDPanel::OnDisable() { Wallet::Changed.Remove<&HUDPanel::UpdateCoinText>(this); }

void HUDPanel::UpdateCoinText() {
    if (coinText) coinText->SetText(std::to_string(Wallet::Instance()->GetTotalCoin()));
}

DT_COMPONENT(HUDPanel);

}  // namespace dt
