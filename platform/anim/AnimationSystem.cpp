/*
 * Keeps lists of the enabled animators and particle effects and drives them each frame. Animate
 * advances the animators first, then the tweens, then the effects, and Render later passes the
 * effects' billboards to the render queue.
 */
#include "platform/anim/AnimationSystem.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/render/RenderQueue.h"

#include <algorithm>

namespace dt {

namespace {
const SystemRegistration kRegistration(AnimationSystem::kOrder, [](Engine&) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<AnimationSystem>();
});
}  // namespace

template <class T>
void AnimationSystem::Members<T>::Add(T* item) {
    items.push_back(item);
}

// Clears just the first match, so each Add needs its own Remove. An item that isn't listed is
// ignored.
template <class T>
void AnimationSystem::Members<T>::Remove(T* item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return;
    *it = nullptr;
    holes = true;
}

template <class T>
void AnimationSystem::Members<T>::Compact() {
    if (!holes) return;
    std::erase(items, nullptr);
    holes = false;
}

AnimationSystem::AnimationSystem() {
    animators_.items.reserve(256);
    effects_.items.reserve(64);
}

AnimationSystem* AnimationSystem::Find() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<AnimationSystem>() : nullptr;
}

void AnimationSystem::Add(Animator& animator) { animators_.Add(&animator); }
void AnimationSystem::Remove(Animator& animator) { animators_.Remove(&animator); }
void AnimationSystem::Add(ParticleEffect& effect) { effects_.Add(&effect); }
void AnimationSystem::Remove(ParticleEffect& effect) { effects_.Remove(&effect); }

void AnimationSystem::Animate(float dt) {
    // Holes are closed before the walk, because erasing during it would shift items under the
    // index. Going by index also survives an Add that makes the vector move its storage.
    animators_.Compact();
    // Members that join during the walk play from the next frame.
    for (size_t i = 0, n = animators_.items.size(); i < n; ++i)
        if (Animator* a = animators_.items[i]) a->Advance(dt);
    tweens_.Update(dt);
    effects_.Compact();
    for (size_t i = 0, n = effects_.items.size(); i < n; ++i)
        if (ParticleEffect* e = effects_.items[i]) e->Simulate(dt);
}

void AnimationSystem::Render() {
    RenderQueue& queue = RenderQueue::Current();
    if (!queue.drawing) return;
    // An effect may have left since the last Compact, so holes are skipped here too.
    for (ParticleEffect* e : effects_.items)
        if (e) e->Draw(queue.billboards);
}

void AnimationSystem::SceneUnloading(Scene&) { tweens_.Clear(); }

}  // namespace dt
