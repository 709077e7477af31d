#include "platform/input/Input.h"

#include "platform/core/Time.h"

#include <algorithm>

namespace dt {

namespace {
Input* g_input = nullptr;
const SystemRegistration kRegistration(-100, [](Engine&) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<Input>();
});
}  // namespace

Input::Input() {
    g_input = this;
    queue_.reserve(32);
    applying_.reserve(32);
    touches_.reserve(10);
}

Input::~Input() {
    if (g_input == this) g_input = nullptr;
}

Input& Input::Current() { return *g_input; }

void Input::QueueDown(int fingerId, Vec2 position) { queue_.push_back({RawEvent::Down, fingerId, position}); }
void Input::QueueMove(int fingerId, Vec2 position) { queue_.push_back({RawEvent::Move, fingerId, position}); }
void Input::QueueUp(int fingerId, Vec2 position) { queue_.push_back({RawEvent::Up, fingerId, position}); }

Touch* Input::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::BeginFrame() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
    down_ = up_ = false;
    applying_.swap(queue_);
    queue_.clear();
    for (const RawEvent& e : applying_) {
        // With multi-touch off, fingers other than the first are ignored.
        bool single = !Application::multiTouchEnabled();
        switch (e.kind) {
            case RawEvent::Down: {
                if (FindTouch(e.fingerId)) break;
                if (single && primaryId_ >= 0) break;
                touches_.push_back({e.fingerId, e.position, TouchPhase::Began});
                if (primaryId_ < 0) {
                    primaryId_ = e.fingerId;
                    held_ = down_ = true;
                    position_ = e.position;
                }
                break;
            }
            case RawEvent::Move:
                if (Touch* t = FindTouch(e.fingerId)) {
                    t->position = e.position;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                if (e.fingerId == primaryId_) position_ = e.position;
                break;
            case RawEvent::Up:
                if (Touch* t = FindTouch(e.fingerId)) {
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                }
                if (e.fingerId == primaryId_) {
                    position_ = e.position;
                    held_ = false;
                    up_ = true;
                    primaryId_ = -1;
                }
                break;
        }
    }
    applying_.clear();
}

bool Input::GetPointerHeld() { return g_input && g_input->held_; }
bool Input::GetPointerDown() { return g_input && g_input->down_; }
bool Input::GetPointerUp() { return g_input && g_input->up_; }
Vec2 Input::pointerPosition() { return g_input ? g_input->position_ : Vec2(0.0f); }
int Input::touchCount() { return g_input ? static_cast<int>(g_input->touches_.size()) : 0; }
Touch Input::GetTouch(int index) {
    if (!g_input || index < 0 || index >= touchCount()) return {};
    return g_input->touches_[static_cast<size_t>(index)];
}

}  // namespace dt
