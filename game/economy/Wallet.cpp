#include "game/economy/Wallet.h"

#include "platform/data/Registry.h"
#include "platform/services/PreferenceStore.h"

namespace dt {

namespace {
void NothingToRefresh() {}
Event MakeCoinEvent() {
    Event e;
    e.Add(&NothingToRefresh);
    return e;
}
}  // namespace

Event Wallet::Changed = MakeCoinEvent();

void Wallet::Awake() {
    if (!instance) instance = this;
}

void Wallet::Reflect(Fields<Wallet>& f) {
    // Wakes with the game manager, before anything that shows the coins.
    f.Order(-1000).Field("multiplier", &Wallet::multiplier);
}

int Wallet::GetTotalCoin() const { return Preferences::GetInt("Coin", 0); }

void Wallet::UpdateCoin(int coin, bool increase, bool save) {
    if (increase) levelCoin += coin;
    if (save) Preferences::SetInt("Coin", GetTotalCoin() + coin);
    Changed.Invoke();
}

DT_COMPONENT(Wallet);

}  // namespace dt
