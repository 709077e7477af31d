// The engine's animation moment: advances every enabled Animator, the
// running tweens and the particle effects once a frame (after Update and the
// timed sequences, before LateUpdate), and hands the particles to the
// renderer as billboards. Components add themselves when enabled and leave
// when disabled, so a frame costs what is playing and never searches the scene.
#pragma once

#include "platform/anim/TweenRunner.h"
#include "platform/core/Engine.h"

#include <vector>

namespace dt {

class Animator;
class ParticleEffect;

class AnimationSystem : public EngineSystem {
public:
    // Systems that draw the render queue's billboards must come later.
    static constexpr int kOrder = 50;

    AnimationSystem();

    // The running engine's system; null when there is none.
    static AnimationSystem* Find();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(ParticleEffect& effect);
    void Remove(ParticleEffect& effect);
    TweenRunner& tweens() { return tweens_; }

    void Animate(float dt) override;
    void Render() override;
    void SceneUnloading(Scene& scene) override;

private:
    // Members may leave while the list is walked (an event that deactivates
    // an object): they leave a hole that the next walk closes.
    template <class T>
    struct Members {
        std::vector<T*> items;
        bool holes = false;
        void Add(T* item);
        void Remove(T* item);
        void Compact();
    };

    Members<Animator> animators_;
    Members<ParticleEffect> effects_;
    TweenRunner tweens_;
};

}  // namespace dt
