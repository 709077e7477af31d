#include "game/economy/Wallet.h"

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

Event Wallet::UpdateCoinText = MakeCoinEvent();

void Wallet::Reflect(Fields<Wallet>& f) { f.Field("multiplier", &Wallet::multiplier); }

int Wallet::GetTotalCoin() const { return PlayerPrefs::GetInt("Coin", 0); }

void Wallet::UpdateCoin(int coin, bool increase, bool save) {
    if (increase) levelCoin += coin;
    if (save) PlayerPrefs::SetInt("Coin", GetTotalCoin() + coin);
    UpdateCoinText.Invoke();
}

DT_COMPONENT(Wallet);

}  // namespace dt
