// The coin wallet: the coins earned in this level (in memory) and the saved
// total (preference "Coin"). Every change raises Changed. It sits on the
// game manager's object; every behaviour reaches it through Instance.
// A payout owed but not yet paid (preference "PendingCoins") survives the
// app and is paid when the next wallet wakes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/Reflect.h"

namespace dt {

class Wallet : public Component {
public:
    // Raised after every UpdateCoin; it never runs empty.
    static Event Changed;

    int multiplier = 1;  // applied to the level's coins when they are paid out

    // The live wallet, or null while there is none.
    static Wallet* Instance() { return instance.Get(); }

    void Awake() override;

    int LevelCoin() const { return levelCoin; }
    int Multiplier() const { return multiplier; }
    void SetMultiplier(int value) { multiplier = value; }
    // What the level's payout pays.
    int Payout() const { return levelCoin * multiplier; }

    int GetTotalCoin() const;
    // Adds coin to the level's coins (increase) and/or to the saved total (save).
    void UpdateCoin(int coin, bool increase, bool save);
    // Saves coin as owed, to be paid by Pay or by the next start.
    void OwePayout(int coin);
    // Adds coin to the saved total and forgets what was owed.
    void Pay(int coin);

    static void Reflect(Fields<Wallet>& f);

private:
    static inline Ref<Wallet> instance;

    int levelCoin = 0;
};

}  // namespace dt
