#include "game/feel/WobbleOnStart.h"

#include "platform/anim/Tween.h"
#include "platform/data/Registry.h"

namespace dt {

void WobbleOnStart::Reflect(Fields<WobbleOnStart>&) {}

void WobbleOnStart::Start() { Tween::ShakeRotation(transform(), 2.5f, Vec3(0.0f, 15.0f, 0.0f), 8, 90.0f, true, this); }

DT_COMPONENT(WobbleOnStart);

}  // namespace dt
