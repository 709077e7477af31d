// One coin of a payout burst: it springs to a random point near the
// spreader, then flies into the spreader's target, shrinking and turning to
// the target's orientation; on landing the target pulses and the phone taps.
// It is gone 2.5 s after it started.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

namespace dt {

class Animator;
class CoinBurst;

class FlyingCoin : public Component {
public:
    void Start() override;
    void LateUpdate() override;

    // Springing out to its point (true), or flying to the target.
    bool spreading() const { return spreading_; }
    Vec3 spreadPoint() const { return spreadPoint_; }

    static void Reflect(Fields<FlyingCoin>& f);

private:
    Sequence Fly();

    Ref<CoinBurst> burst;
    Ref<Animator> targetAnimator;  // played on landing
    bool spreading_ = true;
    Vec3 spreadPoint_{0.0f};
    float flightTime = 0.0f;  // length of the spread and of the flight
};

}  // namespace dt
