// Pointer input: touches on a phone, the mouse on the desktop, the script in
// headless runs. Positions are in pixels with the origin at the bottom left.
//
// Producers (the window, the runner) queue raw events at any time; the engine
// applies them at the start of the frame, so a frame sees one consistent state.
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

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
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

    // ---- for producers ----
    void QueueDown(int fingerId, Vec2 position);
    void QueueMove(int fingerId, Vec2 position);
    void QueueUp(int fingerId, Vec2 position);

    static Input& Current();
    void BeginFrame() override;

private:
    struct RawEvent {
        enum Kind { Down, Move, Up } kind;
        int fingerId;
        Vec2 position;
    };
    Touch* FindTouch(int fingerId);

    std::vector<RawEvent> queue_;
    std::vector<RawEvent> applying_;
    std::vector<Touch> touches_;
    bool held_ = false, down_ = false, up_ = false;
    int primaryId_ = -1;
    Vec2 position_{0.0f};
};

}  // namespace dt
