// The running tweens, kept in a pool so that starting one in play reuses the
// slot of one that has ended. The animation system updates them each frame.
#pragma once

#include "platform/anim/Tween.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <vector>

namespace dt {

class GameObject;

struct ShakeSettings {
    float duration = 1.0f;
    Vec3 strength{0.0f};  // degrees about x, y, z
    int vibrato = 10;     // shakes per second
    float randomness = 90.0f;  // degrees
    bool fadeOut = true;
};

class TweenRunner {
public:
    TweenRunner();

    Tween StartShakeRotation(Transform& target, const ShakeSettings& settings, Component* owner);
    void Update(float dt);
    bool IsPlaying(uint32_t slot, uint32_t generation) const;
    void Kill(uint32_t slot, uint32_t generation, bool complete);
    void Clear();
    size_t RunningCount() const;

private:
    struct Shake {
        ShakeSettings settings;
        Ref<GameObject> target;
        Ref<Component> owner;
        uint32_t ownerEpoch = 0;
        bool owned = false;
        bool running = false;
        uint32_t generation = 1;
        Quat base{1, 0, 0, 0};     // the rotation without the shake
        Quat written{1, 0, 0, 0};  // what the last frame set, to notice turns by other code
        Vec3 offset{0.0f};         // Euler degrees of the shake in the last frame
        Vec3 from{0.0f}, to{0.0f};  // offsets at the ends of the current shake
        Vec3 direction{0.0f, 1.0f, 0.0f};
        double elapsed = 0.0;
        int shakes = 1;
        int shake = 0;
    };
    void NextShake(Shake& s);
    static void KeepOtherTurns(Shake& s, const Transform& t);
    void Release(Shake& s, uint32_t slot);

    std::vector<Shake> shakes_;
    std::vector<uint32_t> free_;
};

}  // namespace dt
