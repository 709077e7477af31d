// The joystick under the full-screen panels: while one is up a finger
// neither starts nor keeps a drag; once it is gone a drag steers again.
#include "platform/input/Input.h"
#include "platform/ui/FloatingJoystick.h"
#include "tests/support/GameRun.h"

#include <string>

using namespace dt;

namespace {
const Vec2 kPress{100, 1000};  // pixels: away from every panel's buttons
// Straight up from the press, so a drag that steers must read exactly (0, 1), while a blocked one
// reads zero.
const Vec2 kPushed = kPress + Vec2(0, 200);
}  // namespace

class JoystickGate : public test::GameRun {
protected:
    FloatingJoystick& Stick() const { return *Find("Canvas/Joystick").GetComponent<FloatingJoystick>(); }
    // The move is queued one frame after the press, hence the two frames. The finger stays down
    // afterwards, until Lift().
    void Drag(Vec2 from, Vec2 to) {
        Input::Current().QueueDown(0, from);
        Input::Current().QueueMove(0, to, 1);
        Frame();
        Frame();
    }
    void Lift() {
        Input::Current().QueueUp(0, kPushed);
        Frame();
    }
};

TEST_F(JoystickGate, NoDragWhileAFullScreenPanelIsUp) {
    const char* panels[] = {"Canvas/GameOverPanel", "Canvas/LevelCompletePanel", "Canvas/ChestPanel",
                            "Canvas/SkinPanel"};
    for (const char* path : panels) {
        SCOPED_TRACE(path);
        StartGame();
        RunUntil(0.2);
        // The home panel goes first: the press below must take the joystick, or the later refusals
        // would prove nothing about the panel under test.
        Find("Canvas/HomePanel").SetActive(false);
        Drag(kPress, kPushed);
        ASSERT_TRUE(Stick().held()) << "without a panel the press takes the joystick";

        // No Lift() since the drag: the panel appears under a finger that is still down.
        Find(path).SetActive(true);
        Frame();
        EXPECT_FALSE(Stick().held()) << "the held drag lets go as the panel shows";
        EXPECT_EQ(Stick().Direction(), Vec2(0.0f));
        // Ends the interrupted drag, so that the next one counts as a new press.
        Lift();
        Drag(kPress, kPushed);
        EXPECT_FALSE(Stick().held()) << "a new press does not start it";
        EXPECT_EQ(Stick().Direction(), Vec2(0.0f));
        Lift();

        Find(path).SetActive(false);
        Frame();
        Drag(kPress, kPushed);
        EXPECT_TRUE(Stick().held()) << "the panel gone, a press takes the joystick again";
        EXPECT_EQ(Stick().Direction(), Vec2(0, 1));
        Lift();
    }
}
