#include "game/flow/ChestPanel.h"

#include "game/economy/Chest.h"
#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/services/Guid.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <string>
#include <utility>

namespace dt {

namespace {
constexpr float kWaveStep = 0.15f;     // between two chests of the idle wave
constexpr float kOpenPause = 0.5f;     // the chests rest while one opens
constexpr float kFade = 0.5f;          // the keys fade out or in
constexpr float kOutOfKeys = 1.0f;     // the two buttons come this long after the last key
constexpr float kLastChestEnd = 2.5f;  // the room ends this long after its last chest
}  // namespace

void ChestPanel::Reflect(Fields<ChestPanel>& f) {
    f.Field("chests", &ChestPanel::chests)
        .Field("keys", &ChestPanel::keys)
        .Field("keysContainer", &ChestPanel::keysContainer)
        .Field("noThanksButton", &ChestPanel::noThanksButton)
        .Field("additionalKeyButton", &ChestPanel::additionalKeyButton)
        .Field("spreadTarget", &ChestPanel::spreadTarget)
        .Field("coinText", &ChestPanel::coinText)
        .Field("keyPriceText", &ChestPanel::keyPriceText)
        .Field("bestPrizeCount", &ChestPanel::bestPrizeCount)
        .Field("keyPrice", &ChestPanel::keyPrice)
        .Op("ChooseChest", &ChestPanel::ChooseChest)
        .Op("BuyKeys", &ChestPanel::BuyKeys)
        .Op("NoThanks", &ChestPanel::NoThanks);
}

// Keys come three at a time, so the last key and the last closed chest run
// out together only when the chests come in threes.
void ChestPanel::Validate(DataProblems& problems) const {
    if (chests.empty() || chests.size() % kKeysAtATime != 0)
        problems.push_back(
            {"chests", "holds " + std::to_string(chests.size()) + " chests; the room needs a positive multiple of 3"});
    if (keys.size() < kKeysAtATime)
        problems.push_back({"keys", "holds " + std::to_string(keys.size()) + " key icons; the room needs at least 3"});
    if (keyPrice < 0) problems.push_back({"keyPrice", "must not be below 0"});
}

void ChestPanel::OnEnable() {
    current = this;
    Chest::Counted.Add<&ChestPanel::Refresh>(this);
    Wallet::Changed.Add<&ChestPanel::ShowWallet>(this);
}

void ChestPanel::OnDisable() {
    if (current.Get() == this) current = nullptr;
    Chest::Counted.Remove<&ChestPanel::Refresh>(this);
    Wallet::Changed.Remove<&ChestPanel::ShowWallet>(this);
}

void ChestPanel::Start() {
    if (keyPriceText) keyPriceText->SetText(std::to_string(keyPrice));
    PlaceBestPrizes();
    HandOutPrizes();
    Refresh();
}

// ---- set-up ---------------------------------------------------------------------------

// The Best prizes go first, then a shuffle: every entry sorts on the text of a
// fresh version-4 GUID.
void ChestPanel::PlaceBestPrizes() {
    positions_.clear();
    for (size_t i = 0; i < chests.size(); ++i) {
        positions_.push_back(bestPrizeCount > 0 ? 1 : 0);
        if (bestPrizeCount > 0) --bestPrizeCount;
    }
    std::vector<std::pair<std::string, int>> keyed;
    keyed.reserve(positions_.size());
    for (int p : positions_) keyed.emplace_back(Guid::NewGuid().ToString(), p);
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i) positions_[i] = keyed[i].second;
}

void ChestPanel::HandOutPrizes() {
    for (size_t i = 0; i < positions_.size(); ++i)
        if (chests[i]) chests[i]->SetPrize(positions_[i], spreadTarget);
}

// After set-up and after every counted prize: the counter shows the wallet,
// and while keys are left a new idle wave starts.
void ChestPanel::Refresh() {
    ShowWallet();
    if (keyCount_ > 0) runIdle = true;
    IdleWave();
}

// On every change of the wallet too: the counter follows a purchase, and
// three more keys are for sale only to a wallet that holds their price.
void ChestPanel::ShowWallet() {
    Wallet* wallet = Wallet::Instance();
    if (!wallet) return;
    if (coinText) coinText->SetText(std::to_string(wallet->GetTotalCoin()));
    if (Button* button = additionalKeyButton ? additionalKeyButton->GetComponent<Button>() : nullptr)
        button->interactable = wallet->GetTotalCoin() >= keyPrice;
}

// Waves do not know of each other; runIdle is read only between passes.
Sequence ChestPanel::IdleWave() {
    if (!runIdle) co_return;
    do {
        for (size_t i = 0; i < chests.size(); ++i) {
            if (chests[i]) chests[i]->RunAnimation(AnimationState::Idle);
            co_await Wait(kWaveStep);
        }
    } while (runIdle);
}

// ---- play -----------------------------------------------------------------------------

void ChestPanel::ChooseChest(int index) {
    if (index < 0 || index >= static_cast<int>(chests.size()) || !chests[static_cast<size_t>(index)]) {
        Log::Error("ChestPanel: no chest " + std::to_string(index) + " among " + std::to_string(chests.size()));
        return;
    }
    Chest& chest = *chests[static_cast<size_t>(index)];
    if (chest.IsOpened()) return;
    // A tap that lands in the frame before the buttons switch off, with no key left.
    if (keyCount_ <= 0) return;
    --keyCount_;
    chest.RunAnimation(AnimationState::Open);
    chest.ShowPrize();
    runIdle = false;
    ChangeInteractable(false, 0.0f);
    if (keyCount_ < static_cast<int>(keys.size()) && keys[static_cast<size_t>(keyCount_)])
        if (Animator* key = keys[static_cast<size_t>(keyCount_)]->GetComponent<Animator>()) key->SetInteger("state", 1);
    // Every chest open ends the room, keys left or not.
    if (AllChestsUnlocked()) {
        Replay(kLastChestEnd);
    } else if (keyCount_ >= 1) {
        ChangeInteractable(true, kOpenPause);
    } else {
        KeysFade(0.0f, kFade);
        ResetKeys(kOutOfKeys);
        ChangeActive(kOutOfKeys, keysContainer, false);
        ChangeActive(kOutOfKeys, additionalKeyButton, true);
        ChangeActive(kOutOfKeys, noThanksButton, true);
    }
}

bool ChestPanel::AllChestsUnlocked() const {
    return std::all_of(chests.begin(), chests.end(), [](const Ref<Chest>& c) { return !c || c->IsOpened(); });
}

// One wallet change, saved at once, then the keys.
void ChestPanel::BuyKeys() {
    Wallet* wallet = Wallet::Instance();
    if (!wallet || wallet->GetTotalCoin() < keyPrice) return;
    wallet->UpdateCoin(-keyPrice, false, true);
    Preferences::Save();
    CallbackHandler();
}

void ChestPanel::CallbackHandler() {
    ChangeActive(0.0f, keysContainer, true);
    ChangeActive(0.0f, additionalKeyButton, false);
    ChangeActive(0.0f, noThanksButton, false);
    KeysFade(1.0f, kFade);
    keyCount_ = kKeysAtATime;
    ChangeInteractable(true, 0.0f);
}

void ChestPanel::NoThanks() {
    Replay(0.0f);
}

// ---- timed steps --------------------------------------------------------------------

Sequence ChestPanel::ChangeActive(float time, Ref<GameObject> object, bool value) {
    co_await Wait(time);
    if (object) object->SetActive(value);
}

Sequence ChestPanel::ChangeInteractable(bool value, float time) {
    co_await Wait(time);
    for (const Ref<Chest>& chest : chests)
        if (chest)
            if (Button* button = chest->GetComponent<Button>()) button->interactable = value;
}

Sequence ChestPanel::ResetKeys(float time) {
    co_await Wait(time);
    for (const Ref<GameObject>& key : keys) {
        if (!key) continue;
        if (Animator* animator = key->GetComponent<Animator>()) animator->SetInteger("state", 0);
        if (Transform* child = key->transform().GetChild(0)) child->SetLocalScale(Vec3(1.0f));
    }
}

Sequence ChestPanel::KeysFade(float targetValue, float duration) {
    Ref<CanvasGroup> group = keysContainer ? keysContainer->GetComponent<CanvasGroup>() : nullptr;
    if (!group) co_return;
    const float start = group->alpha;
    const float lo = std::min(start, targetValue), hi = std::max(start, targetValue);
    for (float elapsed = 0.0f; elapsed < duration; elapsed += Time::deltaTime()) {
        group->alpha = std::clamp(start + (targetValue - start) * (elapsed / duration), lo, hi);
        co_await NextFrame();
        if (!group) co_return;
    }
    group->alpha = targetValue;
}

// A prize shown but not yet credited is paid before the scene goes.
Sequence ChestPanel::Replay(float time) {
    co_await Wait(time);
    for (const Ref<Chest>& chest : chests)
        if (chest) chest->CreditNow();
    Preferences::SetInt("Key", 0);
    if (GameManager* gm = GameManager::Instance()) gm->SetState(GameState::Replay);
}

DT_COMPONENT(ChestPanel);

}  // namespace dt
