// Pointer input: touches on a phone, the mouse on the desktop, the script in
// headless runs. Positions are in pixels with the origin at the bottom left.
//
// Producers (the window, the runner) queue raw events at any time; the engine
// applies them at the start of the frame, so a frame sees one consistent state.
// The desktop window queues the left mouse button as finger 0.
//
// With multi-touch off (Application::SetMultiTouchEnabled) only the first
// finger down counts: other fingers are ignored until it lifts.
#pragma once

#include "platform/core/Engine.h"
#include "platform/math/Math.h"

#include <vector>

namespace dt {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// One change of a finger, in the order it happened within the frame. Systems
// that must see every press and release (the UI, the swipe detector) read
// these; a press and its release may fall in the same frame.
struct PointerEvent {
    enum Kind { Down, Move, Up } kind = Down;
    int fingerId = 0;
    Vec2 position{0.0f};
};

class Input : public EngineSystem {
public:
    Input();
    ~Input() override;

    // ---- for game code: the primary pointer (the first touch, or the mouse) ----
    static bool GetPointerHeld();
    static bool GetPointerDown();  // pressed this frame
    static bool GetPointerUp();    // released this frame
    static Vec2 pointerPosition();
    static int touchCount();
    static Touch GetTouch(int index);
    // Every accepted change of this frame, in order.
    static const std::vector<PointerEvent>& pointerEvents();

    // ---- for producers; afterFrames > 0 holds an event back that many frames ----
    void QueueDown(int fingerId, Vec2 position, int afterFrames = 0);
    void QueueMove(int fingerId, Vec2 position, int afterFrames = 0);
    void QueueUp(int fingerId, Vec2 position, int afterFrames = 0);

    static Input& Current();
    void BeginFrame() override;

private:
    struct RawEvent {
        PointerEvent event;
        int afterFrames;
    };
    Touch* FindTouch(int fingerId);  // the finger's touch that is still down
    void Apply(const PointerEvent& e);
    void DropExtraTouches();

    std::vector<RawEvent> queue_;
    std::vector<RawEvent> applying_;
    std::vector<Touch> touches_;
    std::vector<PointerEvent> events_;
    bool held_ = false, down_ = false, up_ = false;
    int primaryId_ = -1;
    Vec2 position_{0.0f};
};

}  // namespace dt
