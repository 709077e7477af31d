/*
 * Follows one finger at a time through the frame's pointer events and raises OnSwipe when it has
 * gone far enough from start_. finger_ is -1 between presses, and a press by another finger
 * meanwhile is ignored. Raise stores the swipe before invoking the handlers, so LastSwipe()
 * already matches inside them.
 */
#include "platform/input/SwipeDetector.h"

#include "platform/data/Registry.h"
#include "platform/input/Input.h"

namespace dt {

void SwipeDetector::Reflect(Fields<SwipeDetector>& f) {
    f.Field("minDistance", &SwipeDetector::minDistance).Field("detectDuringMove", &SwipeDetector::detectDuringMove);
}
DT_COMPONENT(SwipeDetector);

SwipeDirection SwipeDetector::DirectionOf(Vec2 start, Vec2 end) {
    Vec2 d = end - start;
    if (std::abs(d.x) > std::abs(d.y)) return d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    return d.y >= 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

void SwipeDetector::Update() {
    for (const PointerEvent& e : Input::pointerEvents()) {
        if (e.kind == PointerEvent::Down) {
            if (finger_ < 0) {
                finger_ = e.fingerId;
                start_ = e.position;
            }
            continue;
        }
        if (e.fingerId != finger_) continue;
        bool far = glm::length(e.position - start_) >= minDistance;
        if (e.kind == PointerEvent::Move) {
            if (detectDuringMove && far) {
                Raise(e.position);
                // The next swipe is measured from here: with minDistance 50, moves to 60 and 100
                // and a release at 105 raise one swipe.
                start_ = e.position;
            }
        } else {
            if (far) Raise(e.position);
            finger_ = -1;
        }
    }
}

// A release missed while disabled would otherwise leave finger_ set and block new presses.
void SwipeDetector::OnDisable() { finger_ = -1; }

void SwipeDetector::Raise(Vec2 end) {
    last_ = {start_, end, DirectionOf(start_, end)};
    OnSwipe.Invoke(last_);
}

}  // namespace dt
