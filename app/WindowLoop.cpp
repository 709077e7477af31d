/*
 * Ticks the engine with the time measured since the last frame, shows the picture, then waits for
 * the next due time.
 */
#include "app/WindowLoop.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace dt {

void WindowLoop::Run(Engine& engine, Host& host) {
    double last = host.Now(), next = last;
    bool shown = false;
    for (;;) {
        host.PollEvents();
        if (host.CloseRequested() || (stopWhen && stopWhen())) return;
        if (host.Paused()) {
            host.Idle(kPausedWait);
            last = next = host.Now();
            continue;
        }
        double now = host.Now();
        engine.Tick(std::min(static_cast<float>(now - last), kLongestFrame));
        last = now;
        host.Present();
        if (!shown && onFirstFrame) onFirstFrame();
        shown = true;
        // Pace to the target frame rate even where presenting does not wait for the display.
        next += 1.0 / std::max(Application::targetFrameRate(), 1);
        // A late frame moves the due time up to now, so a 200 ms stall is not followed by a burst
        // of unpaced frames.
        next = std::max(next, host.Now());
        host.WaitUntil(next);
    }
}

}  // namespace dt
