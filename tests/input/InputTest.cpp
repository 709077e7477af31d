// The primary pointer, the multi-touch switch and the per-frame event list.
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/support/TestEngine.h"

using namespace dt;

// Tests queue raw finger events through in(), run frames and then read the static Input state.
// Each block of checks describes the frame that ran last, so an extra Frames call between queueing
// and checking would change what it sees.
class InputTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine();
        engine_->NewEmptyScene();
    }
    Input& in() { return Input::Current(); }
    // Writes the current frame's events as a letter, the finger id and a space, so a press and a
    // move by finger 0 read "D0 M0 ". The trailing space is part of each expected string, and a
    // frame without events gives "". Any kind other than Down or Move is written as U.
    std::string Events() {
        std::string s;
        for (const PointerEvent& e : Input::pointerEvents())
            s += std::string(e.kind == PointerEvent::Down ? "D" : e.kind == PointerEvent::Move ? "M" : "U") +
                 std::to_string(e.fingerId) + " ";
        return s;
    }
};

TEST_F(InputTest, PrimaryPointerFollowsTheFirstFinger) {
    // Ids 3 and 4 show that the primary pointer is the finger that pressed first, whatever its
    // number.
    in().QueueDown(3, {10, 20});
    Frames(1);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerHeld());
    in().QueueDown(4, {500, 500});
    in().QueueMove(3, {30, 40});
    Frames(1);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(30, 40)) << "the second finger is not the primary one";
    EXPECT_EQ(Input::touchCount(), 2);
    // In the frame of the lift the position is taken from the lift itself, (35, 45), not from the
    // last move at (30, 40).
    in().QueueUp(3, {35, 45});
    Frames(1);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointerHeld());
    EXPECT_EQ(Input::pointerPosition(), Vec2(35, 45));
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
    Application::SetMultiTouchEnabled(false);
    in().QueueDown(0, {10, 10});
    in().QueueDown(1, {90, 90});
    in().QueueMove(1, {80, 80});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Events(), "D0 ");
    // Finger 1 lifts first, yet only U0 is reported: a finger whose press was dropped has its lift
    // dropped too.
    in().QueueUp(1, {80, 80});
    in().QueueUp(0, {12, 12});
    Frames(1);
    EXPECT_EQ(Events(), "U0 ");
    in().QueueDown(1, {50, 50});
    Frames(1);
    EXPECT_EQ(Events(), "D1 ") << "once the first finger lifted, the next press counts";
    EXPECT_EQ(Input::pointerPosition(), Vec2(50, 50));
}

TEST_F(InputTest, SwitchingMultiTouchOffLiftsTheOtherFingers) {
    in().QueueDown(0, {10, 10});
    in().QueueDown(1, {90, 90});
    Frames(1);
    // No lift is queued for finger 1. The switch itself has to end that touch, which shows up as
    // U1 in the next frame, while finger 0 stays held.
    Application::SetMultiTouchEnabled(false);
    Frames(1);
    EXPECT_EQ(Events(), "U1 ");
    EXPECT_TRUE(Input::GetPointerHeld());
}

TEST_F(InputTest, EventsKeepTheirOrderAndCanWaitForLaterFrames) {
    in().QueueDown(0, {1, 1});
    // The third argument holds the lift back by one frame. The move queued after it is not held
    // up, so the first frame reads "D0 M0 " and the second "U0 ".
    in().QueueUp(0, {1, 1}, 1);
    in().QueueMove(0, {2, 2});
    Frames(1);
    EXPECT_EQ(Events(), "D0 M0 ");
    EXPECT_TRUE(Input::GetPointerHeld());
    Frames(1);
    EXPECT_EQ(Events(), "U0 ");
    EXPECT_TRUE(Input::GetPointerUp());
    Frames(1);
    EXPECT_EQ(Events(), "");

    // A press and its release within one frame are both seen.
    in().QueueDown(0, {5, 5});
    in().QueueUp(0, {5, 5});
    Frames(1);
    EXPECT_EQ(Events(), "D0 U0 ");
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointerUp());
    // Held tells the state at the end of the frame, while Down and Up tell what happened during
    // it, so both can be true with Held false.
    EXPECT_FALSE(Input::GetPointerHeld());
}

// A finger lifted and pressed again within one frame: the old touch ends and
// a new one begins, with multi-touch on or off, and the next move is the new one's.
TEST_F(InputTest, ALiftAndAPressInOneFrameBeginANewTouch) {
    for (bool multiTouch : {true, false}) {
        SCOPED_TRACE(multiTouch ? "multi-touch on" : "multi-touch off");
        Application::SetMultiTouchEnabled(multiTouch);
        in().QueueDown(0, {10, 10});
        Frames(1);
        in().QueueUp(0, {20, 20});
        in().QueueDown(0, {300, 300});
        Frames(1);
        EXPECT_EQ(Events(), "U0 D0 ");
        EXPECT_TRUE(Input::GetPointerDown());
        EXPECT_TRUE(Input::GetPointerHeld());
        EXPECT_EQ(Input::pointerPosition(), Vec2(300, 300));
        // Both touches belong to finger 0 and are listed in this one frame, the ended one first.
        // The assert stops the test before GetTouch(1) is asked for a touch that is not there.
        ASSERT_EQ(Input::touchCount(), 2);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
        in().QueueMove(0, {320, 330});
        Frames(1);
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
        EXPECT_EQ(Input::pointerPosition(), Vec2(320, 330));
        // The lift ends this pass's touch, and the second frame has nothing queued, so the pass
        // with multi-touch off does not start with a finger still down.
        in().QueueUp(0, {320, 330});
        Frames(2);
    }
}
