// The spreader of a payout: sits at the burst point and, on Spawn, creates
// the flying coins that burst out, spread and then fly to target.
// The burst only shows the payment; the wallet is credited by the caller.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class CoinBurst : public Component {
public:
    TemplateRef coinTemplate;  // the flying coin; carries a FlyingCoin
    Ref<GameObject> target;    // where the coins land; plays "CollectableScale"
    int spreadRangeX = 0;
    int spreadRangeY = 0;
    float startSize = 1.0f;
    int spawnCount = 0;  // Spawn makes spawnCount + 1 coins

    // The pace every coin of this spreader shares, drawn when it wakes.
    int speed() const { return speed_; }
    int spreadSpeed() const { return spreadSpeed_; }

    void Awake() override;
    void Spawn();
    // The pitch of the tick of the next coin of this spawn to land: each a little higher.
    float LandingPitch();

    static void Reflect(Fields<CoinBurst>& f);
    void Validate(DataProblems& problems) const;

private:
    int speed_ = 0;
    int spreadSpeed_ = 0;
    int landed_ = 0;
};

}  // namespace dt
