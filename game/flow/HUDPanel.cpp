#include "game/flow/HUDPanel.h"

#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/TutorialTips.h"
#include "game/levels/LevelManager.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/services/PublisherSdk.h"
#include "platform/ui/Text.h"

namespace dt {

void HUDPanel::Reflect(Fields<HUDPanel>& f) {
    f.Field("coinText", &HUDPanel::coinText)
        .Field("levelText", &HUDPanel::levelText)
        .Field("tip", &HUDPanel::tip);
}

void HUDPanel::OnEnable() {
    Wallet::Changed.Add<&HUDPanel::UpdateCoinText>(this);
    UpdateCoinText();
    if (tip && TutorialTips::Current()) tip->SetActive(false);  // the level's own tips teach instead
    int level = GameManager::Instance()->levelManager()->GetLevel();
    if (levelText) levelText->SetText("LEVEL " + std::to_string(level));
    if (PublisherSdk::IsInitialized()) PublisherSdk::LevelStarted(std::to_string(level));
}

void HUDPanel::Update() {
    if (PlayState::Is(GameState::Play) && Input::GetPointerHeld() && !hideTip) {
        hideTip = true;
        if (tip) tip->SetActive(false);
    }
}

void HUDPanel::OnDisable() { Wallet::Changed.Remove<&HUDPanel::UpdateCoinText>(this); }

void HUDPanel::UpdateCoinText() {
    if (coinText) coinText->SetText(std::to_string(Wallet::Instance()->GetTotalCoin()));
}

void HUDPanel::ShowTip() {
    if (TutorialTips::Current()) return;
    hideTip = false;
    if (tip) tip->SetActive(true);
}

DT_COMPONENT(HUDPanel);

}  // namespace dt
