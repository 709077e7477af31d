/*
 * Builds the grid of skin cards and repaints it from the skin manager and the wallet. Opening the
 * panel only activates its object; OnEnable then makes the cards if there are none yet and
 * refreshes them. A pick buys the skin if it is not owned, has the skin manager choose it, and
 * refreshes again, so the coin total and the cards follow the change.
 */
#include "game/flow/SkinPanel.h"

#include "game/economy/Wallet.h"
#include "game/feel/SkinManager.h"
#include "game/flow/SkinCard.h"
#include "game/levels/GameState.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace dt {

void SkinPanel::Reflect(Fields<SkinPanel>& f) {
    f.Field("cardTemplate", &SkinPanel::cardTemplate)
        .Field("cards", &SkinPanel::cards)
        .Field("coinText", &SkinPanel::coinText)
        .Field("columns", &SkinPanel::columns)
        .Field("cardSpacing", &SkinPanel::cardSpacing)
        .Op("Open", &SkinPanel::Open)
        .Op("Close", &SkinPanel::Close)
        .Op("Pick", &SkinPanel::Pick);
}

void SkinPanel::Validate(DataProblems& problems) const {
    if (!cardTemplate)
        problems.push_back({"cardTemplate", "needs the card's template"});
    else if (!cardTemplate->GetComponent<SkinCard>())
        problems.push_back({"cardTemplate", "\"" + cardTemplate.path + "\" carries no SkinCard"});
    if (!cards) problems.push_back({"cards", "needs the cards' parent"});
    if (columns < 1) problems.push_back({"columns", "must be 1 or more"});
}

void SkinPanel::OnEnable() {
    // The cards are kept between openings. If no skin manager was there the first time, the list
    // is still empty and the next opening tries again.
    if (cards_.empty()) MakeCards();
    Refresh();
}

void SkinPanel::Open() {
    if (PlayState::PlayPressed()) return;  // the home panel is already fading out
    gameObject().SetActive(true);
}

void SkinPanel::Close() { gameObject().SetActive(false); }

void SkinPanel::Pick(int skinIndex) {
    SkinManager* skins = SkinManager::Instance();
    if (!skins) return;
    // Buy runs only for a skin not yet owned, and Choose only once the skin is owned or just
    // bought.
    if (skins->IsOwned(skinIndex) || Buy(skinIndex)) skins->Choose(skinIndex);
    Refresh();
}

bool SkinPanel::Buy(int skinIndex) {
    SkinManager* skins = SkinManager::Instance();
    Wallet* wallet = Wallet::Instance();
    const SkinData* skin = skins ? skins->SkinAt(skinIndex) : nullptr;
    // Every check comes before the first change, so a refusal leaves skins and coins as they were.
    // A total equal to the price is enough: 200 coins buy a skin at 200.
    if (!skin || !wallet || skins->IsOwned(skinIndex) || wallet->GetTotalCoin() < skin->price) return false;
    skins->Unlock(skinIndex);
    wallet->UpdateCoin(-skin->price, false, true);
    // Saving comes last, after both the unlock and the payment.
    Preferences::Save();
    return true;
}

// One card a skin, in rows of columns, the grid centred on the cards' parent.
void SkinPanel::MakeCards() {
    SkinManager* skins = SkinManager::Instance();
    if (!skins || !cardTemplate || !cards) return;
    const int count = skins->SkinCount();
    // Rounds up: 7 skins in 2 columns give (7 + 1) / 2 = 4 rows. A column count of 0 would divide
    // by zero here; Validate reports it.
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, column = i % columns;
        // The last row may be short, and is centred by its own count: with 7 skins in 2 columns it
        // holds 7 - 3 * 2 = 1 card, at x = 0.
        const int inRow = row == rows - 1 ? count - row * columns : columns;
        GameObject* copy = Instantiate(*cardTemplate, &cards->transform());
        copy->name = "Card" + std::to_string(i);
        // Offsets are measured from the grid's middle. With the default spacing, a row of 2 sits
        // at x = -230 and 230, and 4 rows run from y = 870 down to -870.
        if (auto* rect = copy->GetComponent<RectTransform>())
            rect->anchoredPosition = {(static_cast<float>(column) - (inRow - 1) * 0.5f) * cardSpacing.x,
                                      ((rows - 1) * 0.5f - static_cast<float>(row)) * cardSpacing.y};
        // Each skin adds an entry, even if its copy has no SkinCard, because Refresh uses the
        // position in the list as the skin index.
        cards_.push_back(copy->GetComponent<SkinCard>());
    }
}

void SkinPanel::Refresh() {
    SkinManager* skins = SkinManager::Instance();
    Wallet* wallet = Wallet::Instance();
    const int coins = wallet ? wallet->GetTotalCoin() : 0;
    if (coinText) coinText->SetText(std::to_string(coins));
    if (!skins) return;
    for (size_t i = 0; i < cards_.size(); ++i) {
        const int index = static_cast<int>(i);
        const SkinData* skin = skins->SkinAt(index);
        if (cards_[i] && skin)
            cards_[i]->Show(index, *skin, skins->IsOwned(index), index == skins->SelectedIndex(), coins >= skin->price);
    }
}

DT_COMPONENT(SkinPanel);

}  // namespace dt
