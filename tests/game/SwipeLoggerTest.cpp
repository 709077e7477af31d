// The swipe logger: one line per swipe naming its direction, and silence for
// good after its first deactivation.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "tests/support/TestEngine.h"

#include <string>

using namespace dt;

// Sends pointer presses and releases through the input queue and reads the log for what the swipe
// logger wrote. The detector and the logger sit on separate objects, so a swipe has to travel from
// one to the other before a line appears.
class SwipeLogger : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine();
        scene_ = &LoadJson(R"({"objects": [
            {"name": "Swipes", "components": [{"type": "SwipeDetector", "minDistance": 50}]},
            {"name": "Logger", "components": [{"type": "SwipeLogger"}]}]})");
    }
    void Swipe(Vec2 from, Vec2 to) {
        Input::Current().QueueDown(0, from);
        // A frame between press and release lets the two be handled in turn.
        Frames(1);
        Input::Current().QueueUp(0, to);
        Frames(1);
    }
    std::vector<std::string> SwipeLines() const {
        std::vector<std::string> lines;
        // Other log lines are passed over; those kept stay in the order they were logged.
        for (auto& [level, text] : log_)
            if (text.find("Swipe") != std::string::npos) lines.push_back(text);
        return lines;
    }
    Scene* scene_ = nullptr;
};

TEST_F(SwipeLogger, LogsOneLinePerSwipeNamingItsDirection) {
    Swipe({100, 100}, {300, 110});
    Swipe({300, 300}, {290, 100});
    // About 11 long, against the minDistance of 50.
    Swipe({10, 10}, {20, 15});  // too short to be a swipe
    std::vector<std::string> lines = SwipeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Swipe in Direction: Right");
    EXPECT_EQ(lines[1], "Swipe in Direction: Down");  // screen y grows upwards
    EXPECT_TRUE(Logged("Swipe in Direction: Right", LogLevel::Info));
}

TEST_F(SwipeLogger, IsSilentAfterItsFirstDeactivationAlsoWhenActiveAgain) {
    GameObject& logger = *scene_->Find("Logger");
    logger.SetActive(false);
    Swipe({100, 100}, {300, 100});
    logger.SetActive(true);
    // The logger gets a frame to wake before the second swipe, so silence then is not a matter of
    // timing.
    Frames(1);
    Swipe({300, 100}, {100, 100});
    // Both swipes are 200 long, well over the minimum, so length does not explain the silence.
    EXPECT_TRUE(SwipeLines().empty());
}
