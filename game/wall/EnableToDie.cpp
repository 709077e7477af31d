/*
 * Waits in a coroutine after activation, then moves the object towards DownPos at downSpeed units
 * per second and destroys it once it is within 0.1 units. DownPos is read anew on each moving
 * frame, so a shifted target is followed; without one the piece stays put.
 */
#include "game/wall/EnableToDie.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"

namespace dt {

namespace {
constexpr float kRestReach = 0.1f;
}

void EnableToDie::Reflect(Fields<EnableToDie>& f) {
    f.Field("downSpeed", &EnableToDie::downSpeed).Field("DownPos", &EnableToDie::DownPos);
}

void EnableToDie::OnEnable() { DelayEnable(); }

void EnableToDie::Update() {
    if (!move || !DownPos) return;
    Vec3 rest = DownPos->transform().position();
    Vec3 position = math::MoveTowards(transform().position(), rest, downSpeed * Time::deltaTime());
    transform().SetPosition(position);
    if (math::Distance(position, rest) < kRestReach) Destroy(&gameObject());
}

// The piece sinks from the frame after it came into play.
Sequence EnableToDie::DelayEnable() {
    co_await Wait(0.0);
    move = true;
}

DT_COMPONENT(EnableToDie);

}  // namespace dt
