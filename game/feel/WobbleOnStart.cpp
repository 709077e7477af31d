/*
 * Starts a single rotation shake from Start, through a static helper that takes its own target and
 * owner so other code can share it.
 */
#include "game/feel/WobbleOnStart.h"

#include "platform/anim/Tween.h"
#include "platform/data/Registry.h"

namespace dt {

void WobbleOnStart::Reflect(Fields<WobbleOnStart>&) {}

void WobbleOnStart::Start() { Wobble(transform(), this); }

void WobbleOnStart::Wobble(Transform& target, Component* owner) {
    Tween::ShakeRotation(target, 2.5f, Vec3(0.0f, 15.0f, 0.0f), 8, 90.0f, true, owner);
}

DT_COMPONENT(WobbleOnStart);

}  // namespace dt
