/*
 * Holds the coin total in the preferences, with 0 standing for a missing entry, and tells
 * listeners of UpdateCoinText once an update has been applied.
 */
#include "game/economy/CoinManager.h"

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

Event CoinManager::UpdateCoinText = MakeCoinEvent();

void CoinManager::Reflect(Fields<CoinManager>& f) { f.Field("multiplier", &CoinManager::multiplier); }

int CoinManager::GetTotalCoin() const { return Preferences::GetInt("Coin", 0); }

// The two flags are independent: with 10 saved, UpdateCoin(5, false, true) stores 15 and leaves
// levelCoin alone.
void CoinManager::UpdateCoin(int coin, bool increase, bool save) {
    if (increase) levelCoin += coin;
    if (save) Preferences::SetInt("Coin", GetTotalCoin() + coin);
    UpdateCoinText.Invoke();
}

DT_COMPONENT(CoinManager);

}  // namespace dt
