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
class SpreadCollectable;

class UICoin : public Component {
public:
    Ref<SpreadCollectable> spreadCollectable;
    bool isSpread = true;
    Vec3 euler{0.0f};
    Vec3 spreadPositon{0.0f};
    float randomDelay = 0.0f;  // length of the spread and of the flight
    float time = 0.0f;
    int repeatTime = 0;
    Ref<Animator> animator;    // the target's, played on landing

    void Start() override;
    void LateUpdate() override;

    static void Reflect(Fields<UICoin>& f);

private:
    Sequence WaitForSend();
};

}  // namespace dt
