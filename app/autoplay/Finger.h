// The bot's one finger on the screen. Everything the bot does goes through
// it as pointer events queued into the input, as a person's touches would:
// it holds the floating joystick and pushes it towards a heading on the
// ground, lifts, or taps a point.
#pragma once

#include "platform/core/Random.h"
#include "platform/math/Math.h"

#include <cstdint>

namespace dt {

// A person's hand: a rest between one drag and the next, a push that is a
// few degrees off the heading meant, and corrections no more often than
// they react to what they see.
struct HandLimits {
    double restMin = 0.25, restMax = 0.6;    // seconds between a lift and the next press
    float aimError = 4.0f;                   // degrees, the spread of a push's error
    float noticed = 6.0f;                    // degrees off before a push is corrected
    double correctMin = 0.2, correctMax = 0.3;  // seconds between corrections
};

class Finger {
public:
    static constexpr int kId = 0;

    Finger() = default;
    // A finger with a person's limits, drawing its errors from random.
    Finger(const HandLimits& limits, RandomStream& random) : limits_(limits), random_(&random) {}

    // Holds the joystick pushed towards heading (x right, y forward on the
    // ground: the joystick's x and y); presses first when the finger is up.
    void Steer(Vec2 heading);
    // Lifts the finger if it is down.
    void Lift();
    // Presses at a screen point and lifts on the next frame; only while up.
    bool Tap(Vec2 at);
    bool held() const { return held_; }
    // A lift or a tap takes effect over the next frame; no new touch until
    // then (and, for a person, not before the rest after a drag is over).
    bool busy() const;

private:
    // The push a person gives towards heading: the one held while it is near
    // enough, else a fresh aim with an error of its own.
    Vec2 Aim(Vec2 heading);

    bool held_ = false;
    Vec2 handle_{0.0f};
    uint64_t freeFrom_ = 0;  // the first frame at whose end the finger may press again

    HandLimits limits_;
    RandomStream* random_ = nullptr;  // none: a perfect hand
    Vec2 aim_{0.0f};
    double restUntil_ = 0.0, correctAt_ = 0.0;
};

}  // namespace dt
