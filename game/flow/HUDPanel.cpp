#include "game/flow/HUDPanel.h"

#include "game/economy/CoinManager.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"
#include "platform/services/PublisherSdk.h"
#include "platform/ui/Text.h"

namespace dt {

void HUDPanel::Reflect(Fields<HUDPanel>& f) {
    f.Field("coinText", &HUDPanel::coinText)
        .Field("currentLevelText", &HUDPanel::currentLevelText)
        .Field("nextLevelText", &HUDPanel::nextLevelText)
        .Field("tip", &HUDPanel::tip)
        .Field("hideTip", &HUDPanel::hideTip);
}

void HUDPanel::OnEnable() {
    CoinManager::UpdateCoinText.Add<&HUDPanel::UpdateCoinText>(this);
    UpdateCoinText();
    int level = GameManager::Instance()->levelManager->GetLevel();
    if (PublisherSdk::IsInitialized()) PublisherSdk::LevelStarted(std::to_string(level));
}

void HUDPanel::Update() {
    GameManager* gm = GameManager::Instance();
    if (gm->gameState == GameState::Play && Input::GetPointerHeld() && !hideTip) {
        hideTip = true;
        if (tip) tip->SetActive(false);
    }
}

void HUDPanel::OnDisable() { CoinManager::UpdateCoinText.Remove<&HUDPanel::UpdateCoinText>(this); }

void HUDPanel::UpdateCoinText() {
    if (coinText) coinText->SetText(std::to_string(GameManager::Instance()->coinManager->GetTotalCoin()));
}

DT_COMPONENT(HUDPanel);

}  // namespace dt
