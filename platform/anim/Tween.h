// Tweens: changes of a value over time, driven by the frame loop.
//
//     // in Start(): shake about the up axis for 2.5 s, ending where it began
//     Tween::ShakeRotation(transform(), 2.5f, {0, 15, 0}, 8, 90, true, this);
//
// A tween started with an owner ends silently when the owner's object leaves
// the active hierarchy or the owner is destroyed (like its timed sequences);
// every tween ends when its target's object is destroyed or the scene unloads.
#pragma once

#include "platform/math/Math.h"

#include <cstdint>

namespace dt {

class Component;
class Transform;

// A handle on one running tween; it reads as not playing once the tween has ended.
class Tween {
public:
    // Shakes target's local rotation for duration seconds of game time:
    // strength is the largest turn in degrees about each axis, vibrato the
    // shakes per second, randomness how many degrees each shake may turn away
    // from the opposite of the last one; with fadeOut the shakes die down.
    // The last frame puts the rotation back exactly where it started (plus
    // any turn that other code gave the object meanwhile).
    static Tween ShakeRotation(Transform& target, float duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true, Component* owner = nullptr);

    Tween() = default;
    bool IsPlaying() const;
    // Ends the tween where it is, or with complete at its end value.
    void Kill(bool complete = false);

private:
    friend class TweenRunner;
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0: no tween
};

}  // namespace dt
