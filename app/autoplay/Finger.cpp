#include "app/autoplay/Finger.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace dt {

namespace {
// Where the finger rests on the joystick, and how far it pushes: beyond the
// joystick's radius, so that the heading is all that counts.
Vec2 Base() {
    return {0.5f * Screen::width(), 0.3f * Screen::height()};
}
float Reach() {
    return 0.15f * Screen::height();
}
}  // namespace

void Finger::Steer(Vec2 heading) {
    float length = glm::length(heading);
    if (length < 1e-6f || busy()) return;
    Input& input = Input::Current();
    if (!held_) {
        input.QueueDown(kId, Base());
        held_ = true;
        handle_ = Base();
    }
    Vec2 to = Base() + heading / length * Reach();
    // A change of less than a pixel would change nothing.
    if (glm::distance(to, handle_) < 1.0f) return;
    input.QueueMove(kId, to);
    handle_ = to;
}

void Finger::Lift() {
    if (!held_) return;
    Input::Current().QueueUp(kId, handle_);
    held_ = false;
    freeFrom_ = Time::frameCount() + 1;
}

bool Finger::Tap(Vec2 at) {
    if (held_ || busy()) return false;
    Input::Current().QueueDown(kId, at);
    Input::Current().QueueUp(kId, at, 1);
    freeFrom_ = Time::frameCount() + 2;
    return true;
}

bool Finger::busy() const {
    return Time::frameCount() < freeFrom_;
}

}  // namespace dt
