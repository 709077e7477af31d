// The bot's one finger on the screen. Everything the bot does goes through
// it as pointer events queued into the input, as a person's touches would:
// it holds the floating joystick and pushes it towards a heading on the
// ground, lifts, or taps a point.
#pragma once

#include "platform/math/Math.h"

#include <cstdint>

namespace dt {

class Finger {
public:
    static constexpr int kId = 0;

    // Holds the joystick pushed towards heading (x right, y forward on the
    // ground: the joystick's x and y); presses first when the finger is up.
    void Steer(Vec2 heading);
    // Lifts the finger if it is down.
    void Lift();
    // Presses at a screen point and lifts on the next frame; only while up.
    bool Tap(Vec2 at);
    bool held() const { return held_; }
    // A lift or a tap takes effect over the next frame; no new touch until then.
    bool busy() const;

private:
    bool held_ = false;
    Vec2 handle_{0.0f};
    uint64_t freeFrom_ = 0;  // the first frame at whose end the finger may press again
};

}  // namespace dt
