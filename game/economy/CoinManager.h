// The coin wallet: the coins earned in this level (in memory) and the saved
// total (preference "Coin"). Every change raises UpdateCoinText.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/Reflect.h"

namespace dt {

class CoinManager : public Component {
public:
    // Raised after every UpdateCoin; it never runs empty.
    static Event UpdateCoinText;

    int levelCoin = 0;
    int multiplier = 1;

    int LevelCoin() const { return levelCoin; }
    int Multiplier() const { return multiplier; }
    void SetMultiplier(int value) { multiplier = value; }

    int GetTotalCoin() const;
    void UpdateCoin(int coin, bool increase, bool save);

    static void Reflect(Fields<CoinManager>& f);
};

}  // namespace dt
