#include "game/economy/Wallet.h"

#include "platform/data/Registry.h"
#include "platform/services/PreferenceStore.h"

namespace dt {

namespace {
constexpr const char* kPendingKey = "PendingCoins";
}  // namespace

Event Wallet::Changed = Event::StartingWithANoOp();

void Wallet::Awake() {
    if (instance) return;
    instance = this;
    // The app ended between a payout's promise and its payment.
    if (Preferences::HasKey(kPendingKey)) Pay(Preferences::GetCount(kPendingKey));
}

void Wallet::Reflect(Fields<Wallet>& f) {
    // Wakes with the game manager, before anything that shows the coins.
    f.Order(-1000).Field("multiplier", &Wallet::multiplier);
}

int Wallet::GetTotalCoin() const { return Preferences::GetCount("Coin", 0); }

void Wallet::UpdateCoin(int coin, bool increase, bool save) {
    if (increase) levelCoin += coin;
    if (save) Preferences::SetInt("Coin", std::max(0, math::SaturatingAdd(GetTotalCoin(), coin)));
    Changed.Invoke();
}

void Wallet::OwePayout(int coin) { Preferences::SetInt(kPendingKey, coin); }

void Wallet::Pay(int coin) {
    // Both writes reach the disk in the same save.
    Preferences::DeleteKey(kPendingKey);
    UpdateCoin(coin, false, true);
}

DT_COMPONENT(Wallet);

}  // namespace dt
