#include "app/autoplay/Finger.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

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
Vec2 Turned(Vec2 v, float degrees) {
    float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}
float DegreesBetween(Vec2 a, Vec2 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f)));
}
}  // namespace

void Finger::Steer(Vec2 heading) {
    float length = glm::length(heading);
    if (length < 1e-6f || busy()) return;
    heading /= length;
    Input& input = Input::Current();
    if (!held_) {
        input.QueueDown(kId, Base());
        held_ = true;
        handle_ = Base();
        correctAt_ = 0.0;
    }
    Vec2 to = Base() + (random_ ? Aim(heading) : heading) * Reach();
    // A change of less than a pixel would change nothing.
    if (glm::distance(to, handle_) < 1.0f) return;
    input.QueueMove(kId, to);
    handle_ = to;
}

Vec2 Finger::Aim(Vec2 heading) {
    const double now = Time::time();
    if (now < correctAt_ || (correctAt_ > 0.0 && DegreesBetween(aim_, heading) < limits_.noticed)) return aim_;
    // Two spreads at most: a person is off a little, never wildly.
    float error = std::clamp((random_->value() + random_->value() + random_->value() - 1.5f) * 2.0f, -2.0f, 2.0f);
    aim_ = Turned(heading, error * limits_.aimError);
    correctAt_ = now + random_->Range(static_cast<float>(limits_.correctMin), static_cast<float>(limits_.correctMax));
    return aim_;
}

void Finger::Lift() {
    if (!held_) return;
    Input::Current().QueueUp(kId, handle_);
    held_ = false;
    freeFrom_ = Time::frameCount() + 1;
    if (random_)
        restUntil_ =
            Time::time() + random_->Range(static_cast<float>(limits_.restMin), static_cast<float>(limits_.restMax));
}

bool Finger::Tap(Vec2 at) {
    if (held_ || busy()) return false;
    Input::Current().QueueDown(kId, at);
    Input::Current().QueueUp(kId, at, 1);
    freeFrom_ = Time::frameCount() + 2;
    return true;
}

bool Finger::busy() const {
    return Time::frameCount() < freeFrom_ || (!held_ && Time::time() < restUntil_);
}

}  // namespace dt
