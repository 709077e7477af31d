// Timed sequences: when they resume and when they end.
#include "platform/core/Engine.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "tests/support/TestEngine.h"

#include <string>
#include <vector>

using namespace dt;

namespace {
class Stepper : public Component {
public:
    std::vector<std::string> steps;

    // Each entry joins a step number to the frame it ran in, so "1@30" says the code after the
    // first wait ran in frame 30. One string thus checks both order and timing.
    Sequence Steps(double wait) {
        steps.push_back("0@" + std::to_string(Time::frameCount()));
        co_await Wait(wait);
        steps.push_back("1@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        steps.push_back("2@" + std::to_string(Time::frameCount()));
    }
    Sequence Forever() {
        // The loop has no exit, so such a sequence ends only from outside: by Stop, or by
        // deactivating or destroying its object.
        for (;;) {
            co_await Wait(0.1);
            steps.push_back("tick");
        }
    }
    Sequence Until(bool* flag) {
        // The lambda copies the pointer, not the bool, so the caller's flag must outlive the
        // sequence.
        co_await WaitUntil{[flag] { return *flag; }};
        steps.push_back("flag@" + std::to_string(Time::frameCount()));
    }
};
DT_COMPONENT(Stepper);
}  // namespace

class Sequences : public test::EngineTest {
protected:
    Stepper& Make() {
        MakeEngine();
        Scene& s = engine_->NewEmptyScene();
        GameObject* o = s.CreateObject("Stepper");
        s.FinishConstruction(*o);
        return *o->AddComponent<Stepper>();
    }
    static std::string Text(const std::vector<std::string>& v) {
        std::string s;
        for (auto& x : v) s += (s.empty() ? "" : " ") + x;
        return s;
    }
};

TEST_F(Sequences, RunAtOnceToTheFirstWaitThenResumeOnTime) {
    struct Case {
        double wait;
        const char* expected;
    } cases[] = {
        {0.0, "0@0 1@1 2@2"},    // 0 s still waits for the next frame
        {-1.0, "0@0 1@1 2@2"},
        {0.5, "0@0 1@30 2@31"},  // half a second of 1/60 s frames
        {1.0, "0@0 1@60 2@61"},
    };
    for (const Case& c : cases) {
        // A new engine for every case starts the frame count at 0 again, which the "0@0" entries
        // rely on.
        Stepper& s = Make();
        s.Steps(c.wait);
        EXPECT_EQ(Text(s.steps), "0@0") << "runs synchronously up to its first wait";
        // The longest case needs 61 frames: 60 for one second and one more for NextFrame.
        Frames(70);
        EXPECT_EQ(Text(s.steps), c.expected) << "wait " << c.wait;
    }
}

TEST_F(Sequences, WaitsFollowTheTimeScale) {
    Stepper& s = Make();
    Time::SetTimeScale(0.5f);
    s.Steps(0.5);
    // At half speed a 1/60 s frame adds 1/120 s, so a wait of 0.5 s takes 60 frames instead of 30.
    Frames(70);
    EXPECT_EQ(Text(s.steps), "0@0 1@60 2@61");
}

TEST_F(Sequences, EndWithDeactivationOrDestructionButNotWithTheEnabledFlag) {
    Stepper& s = Make();
    s.Forever();
    // A wait of 0.1 s is six frames, so ticks fall in frames 6 and 12; the six frames run below
    // bring the third, in frame 18.
    Frames(12);
    EXPECT_EQ(s.steps.size(), 2u);

    s.SetEnabled(false);
    Frames(6);
    EXPECT_EQ(s.steps.size(), 3u) << "a disabled component's sequences go on";

    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);
    Frames(30);
    EXPECT_EQ(s.steps.size(), 3u) << "deactivation ended it, even though the object is active again";
    EXPECT_EQ(engine_->sequences().RunningCount(), 0u);

    Stepper& t = Make();
    t.Forever();
    Ref<Stepper> ref = &t;
    Destroy(&t.gameObject());
    Frames(1);
    EXPECT_FALSE(ref);
    Frames(30);
    EXPECT_EQ(engine_->sequences().RunningCount(), 0u);
}

TEST_F(Sequences, StopOneAndWaitUntil) {
    Stepper& s = Make();
    Sequence forever = s.Forever();
    bool flag = false;
    s.Until(&flag);
    Frames(6);
    EXPECT_TRUE(forever.IsRunning());
    forever.Stop();
    EXPECT_FALSE(forever.IsRunning());
    Frames(3);
    // Nine frames have run by now, so the condition is first seen true in frame 10. The single
    // "tick" came in frame 6, before Stop.
    flag = true;
    Frames(2);
    EXPECT_EQ(Text(s.steps), "tick flag@10");
}
