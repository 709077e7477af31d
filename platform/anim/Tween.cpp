/*
 * Passes the tween calls on to the animation system's runner, looked up again on each call, so a
 * handle needs no more than a slot and a generation.
 */
#include "platform/anim/Tween.h"

#include "platform/anim/AnimationSystem.h"

namespace dt {

Tween Tween::ShakeRotation(Transform& target, float duration, Vec3 strength, int vibrato, float randomness,
                           bool fadeOut, Component* owner) {
    AnimationSystem* system = AnimationSystem::Find();
    // The default handle has generation 0, which matches no tween since slots start at 1.
    if (!system) return {};
    return system->tweens().StartShakeRotation(target, {duration, strength, vibrato, randomness, fadeOut}, owner);
}

bool Tween::IsPlaying() const {
    AnimationSystem* system = AnimationSystem::Find();
    return system && system->tweens().IsPlaying(slot_, generation_);
}

void Tween::Kill(bool complete) {
    if (AnimationSystem* system = AnimationSystem::Find()) system->tweens().Kill(slot_, generation_, complete);
}

}  // namespace dt
