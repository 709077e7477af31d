// The window's frame loop, apart from the window so that tests can drive it
// with a stand-in: real frame times, paced to the target frame rate.
//
// - A close request ends the loop before another frame is run: the events
//   are read first thing in each round, and the wait between frames wakes
//   for a close.
// - While the window is paused (its focus lost, or minimised) no frame runs,
//   so game time stops; the host keeps the last picture on screen. The time
//   spent paused is not given to the first frame after it.
#pragma once

#include <functional>

namespace dt {

class Engine;

class WindowLoop {
public:
    // What the loop needs of the window and of the clock (seconds, monotonic).
    class Host {
    public:
        virtual ~Host() = default;
        virtual void PollEvents() = 0;
        virtual bool CloseRequested() const = 0;
        virtual bool Paused() const = 0;
        // Shows the frame just drawn.
        virtual void Present() = 0;
        // While paused: waits for an event, at most seconds, and shows the
        // last picture again where the window asks for it (uncovered, resized).
        virtual void Idle(double seconds) = 0;
        virtual double Now() const = 0;
        // Waits until the time comes; returns early when the window is asked to close.
        virtual void WaitUntil(double time) = 0;
    };

    // A stall (the window dragged, a slow load) is not a leap in game time.
    static constexpr float kLongestFrame = 0.1f;
    // How long a paused window sleeps between looks at its events.
    static constexpr double kPausedWait = 0.25;

    // Checked before each frame: ends the loop when true (the bot is done, --until).
    std::function<bool()> stopWhen;
    // After the first frame has been shown.
    std::function<void()> onFirstFrame;

    void Run(Engine& engine, Host& host);
};

}  // namespace dt
