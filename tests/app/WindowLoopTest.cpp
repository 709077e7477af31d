// The window's frame loop, driven by a stand-in window on a clock of its own:
// no frames and no game time while the window is paused, and a close request
// that ends the loop before another frame.
#include "app/WindowLoop.h"
#include "platform/core/Time.h"
#include "tests/support/TestEngine.h"

#include <set>

using namespace dt;

namespace {
// Polls are numbered from 0; the window is paused on the polls in pausedAt
// and asked to close at poll closeAt (or, with closeInWait, in the wait after
// the frame of the poll before it).
class StandInWindow : public WindowLoop::Host {
public:
    std::set<int> pausedAt;
    int closeAt = 1000;
    bool closeInWait = false;

    int polls = 0, idles = 0, presents = 0;
    uint64_t framesWhenIdle = 0;   // the frame count at the last idle round
    float firstDeltaAfterPause = -1;  // the frame time of the first frame after a pause
    double clock = 100.0;

    void PollEvents() override {
        current_ = polls++;
        if (current_ >= closeAt && !closeInWait) close_ = true;
    }
    bool CloseRequested() const override { return close_; }
    bool Paused() const override { return pausedAt.count(current_) > 0; }
    void Present() override {
        ++presents;
        if (wasPaused_ && firstDeltaAfterPause < 0) firstDeltaAfterPause = Time::unscaledDeltaTime();
    }
    void Idle(double seconds) override {
        ++idles;
        wasPaused_ = true;
        framesWhenIdle = Time::frameCount();
        clock += seconds;
    }
    double Now() const override { return clock; }
    void WaitUntil(double time) override {
        if (closeInWait && current_ + 1 >= closeAt) {
            close_ = true;  // the wait wakes early for it
            clock += 0.001;
            return;
        }
        clock = std::max(clock, time);
    }

private:
    int current_ = -1;
    bool close_ = false, wasPaused_ = false;
};

class WindowLoopTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine();
        LoadJson(R"({"objects": []})");
    }
    void Run(StandInWindow& window) {
        WindowLoop loop;
        loop.Run(Engine::Current(), window);
    }
};
}  // namespace

TEST_F(WindowLoopTest, APausedWindowRunsNoFramesAndGameTimeStops) {
    StandInWindow window;
    for (int poll = 10; poll < 30; ++poll) window.pausedAt.insert(poll);  // 20 looks of 0.25 s: 5 s away
    window.closeAt = 40;
    Run(window);

    EXPECT_EQ(window.idles, 20);
    EXPECT_EQ(window.framesWhenIdle, 10u) << "no frame ran while paused";
    EXPECT_EQ(Time::frameCount(), 20u);
    EXPECT_LE(Time::time(), 20.0 / 60.0 + 1e-3) << "the five seconds away are no game time";
    EXPECT_GE(window.firstDeltaAfterPause, 0.0f);
    EXPECT_LE(window.firstDeltaAfterPause, 1.0f / 60.0f + 1e-3f) << "nor are they the next frame's";
}

TEST_F(WindowLoopTest, ACloseRequestEndsTheLoopBeforeAnotherFrame) {
    struct Case {
        const char* when;
        bool inWait;
        std::set<int> paused;
    };
    const Case cases[] = {
        {"read with the events", false, {}},
        {"arriving in the wait between frames", true, {}},
        {"while paused", false, {3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        MakeEngine();
        LoadJson(R"({"objects": []})");
        StandInWindow window;
        window.closeAt = 5;
        window.closeInWait = c.inWait;
        window.pausedAt = c.paused;
        Run(window);
        uint64_t expected = c.paused.empty() ? 5u : 3u;
        EXPECT_EQ(Time::frameCount(), expected) << "one frame for each round before the close";
        EXPECT_EQ(window.polls, 6) << "the loop ends at the first look after the close";
    }
}
