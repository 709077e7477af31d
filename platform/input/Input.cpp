/*
 * Turns queued raw pointer events into one state per frame. The Queue methods only append;
 * BeginFrame retires last frame's touches, then passes due events to Apply, which updates touches_
 * and the primary pointer's flags and records accepted events in events_. The static getters read
 * that result through g_input and fall back to neutral values when no Input exists. primaryId_ is
 * -1 while no finger is primary, so finger ids must not be negative.
 */
#include "platform/input/Input.h"

#include "platform/core/Time.h"

#include <algorithm>

namespace dt {

namespace {
Input* g_input = nullptr;
const std::vector<PointerEvent> kNoEvents;
const SystemRegistration kRegistration(-100, [](Engine&) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<Input>();
});
}  // namespace

Input::Input() {
    g_input = this;
    queue_.reserve(32);
    applying_.reserve(32);
    touches_.reserve(10);
    events_.reserve(32);
}

Input::~Input() {
    if (g_input == this) g_input = nullptr;
}

Input& Input::Current() { return *g_input; }

void Input::QueueDown(int fingerId, Vec2 position, int afterFrames) {
    queue_.push_back({{PointerEvent::Down, fingerId, position}, afterFrames});
}
void Input::QueueMove(int fingerId, Vec2 position, int afterFrames) {
    queue_.push_back({{PointerEvent::Move, fingerId, position}, afterFrames});
}
void Input::QueueUp(int fingerId, Vec2 position, int afterFrames) {
    queue_.push_back({{PointerEvent::Up, fingerId, position}, afterFrames});
}

// A finger that lifted this frame stays listed, Ended, beside a new press of
// the same finger: only the touch still down takes its events.
Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

// Ended touches stay readable for one frame and go here. events_ is cleared before
// DropExtraTouches, whose Up events belong to the new frame.
void Input::BeginFrame() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
    down_ = up_ = false;
    events_.clear();
    if (!Application::multiTouchEnabled()) DropExtraTouches();

    // Events held back for later frames stay queued, in their order.
    applying_.swap(queue_);
    queue_.clear();
    for (RawEvent& e : applying_) {
        // With afterFrames 2 an event is put back by two BeginFrame calls, as 1 and then 0, and
        // applied by the third.
        if (e.afterFrames > 0) {
            --e.afterFrames;
            queue_.push_back(e);
        } else {
            Apply(e.event);
        }
    }
    applying_.clear();
}

// An early return rejects the event and keeps it out of events_; a break lets it be recorded.
void Input::Apply(const PointerEvent& e) {
    switch (e.kind) {
        case PointerEvent::Down: {
            if (FindTouch(e.fingerId)) return;
            if (!Application::multiTouchEnabled() && primaryId_ >= 0) return;
            touches_.push_back({e.fingerId, e.position, TouchPhase::Began});
            // A second finger is not promoted when the primary lifts; the next new press becomes
            // primary.
            if (primaryId_ < 0) {
                primaryId_ = e.fingerId;
                held_ = down_ = true;
                position_ = e.position;
            }
            break;
        }
        case PointerEvent::Move: {
            Touch* t = FindTouch(e.fingerId);
            if (!t) return;
            t->position = e.position;
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            if (e.fingerId == primaryId_) position_ = e.position;
            break;
        }
        case PointerEvent::Up: {
            Touch* t = FindTouch(e.fingerId);
            if (!t) return;
            t->position = e.position;
            t->phase = TouchPhase::Ended;
            if (e.fingerId == primaryId_) {
                position_ = e.position;
                // down_ is left alone, so a tap within one frame shows both down and up, with held
                // false.
                held_ = false;
                up_ = true;
                primaryId_ = -1;
            }
            break;
        }
    }
    events_.push_back(e);
}

// Multi-touch switched off while several fingers are down: the others lift.
void Input::DropExtraTouches() {
    // If the primary has already lifted, primaryId_ is -1 and all touches end. The real Up that
    // follows finds no touch and is ignored.
    for (Touch& t : touches_)
        if (t.fingerId != primaryId_) {
            t.phase = TouchPhase::Ended;
            events_.push_back({PointerEvent::Up, t.fingerId, t.position});
        }
}

bool Input::GetPointerHeld() { return g_input && g_input->held_; }
bool Input::GetPointerDown() { return g_input && g_input->down_; }
bool Input::GetPointerUp() { return g_input && g_input->up_; }
Vec2 Input::pointerPosition() { return g_input ? g_input->position_ : Vec2(0.0f); }
int Input::touchCount() { return g_input ? static_cast<int>(g_input->touches_.size()) : 0; }
Touch Input::GetTouch(int index) {
    // Out of range gives a default Touch, which reads as finger 0 just Began, so callers keep
    // index below touchCount().
    if (!g_input || index < 0 || index >= touchCount()) return {};
    return g_input->touches_[static_cast<size_t>(index)];
}
const std::vector<PointerEvent>& Input::pointerEvents() { return g_input ? g_input->events_ : kNoEvents; }

}  // namespace dt
