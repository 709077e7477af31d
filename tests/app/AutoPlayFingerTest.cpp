// The bot's finger on the joystick: a perfect hand pushes exactly the way it
// means and presses again as soon as a lift is through; a person's hand
// rests between drags and pushes a few degrees off, differently each time.
#include "app/autoplay/Finger.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "tests/support/GameRun.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace dt;

class AutoPlayFinger : public test::GameRun {
protected:
    Vec2 Base() const { return {0.5f * Screen::width(), 0.3f * Screen::height()}; }
    // Degrees between the push on the screen and the heading meant.
    float Off(Vec2 heading) const {
        Vec2 push = glm::normalize(Input::pointerPosition() - Base());
        return glm::degrees(std::acos(std::clamp(glm::dot(push, glm::normalize(heading)), -1.0f, 1.0f)));
    }
    // Frames from a lift until the finger is down again, steering every frame.
    int FramesToPressAgain(Finger& finger, Vec2 heading) {
        finger.Lift();
        for (int f = 1; f <= 120; ++f) {
            Frame();
            finger.Steer(heading);
            if (finger.held()) return f;
        }
        return -1;
    }
};

TEST_F(AutoPlayFinger, APerfectHandAimsTrueAndPressesAgainAtOnce) {
    StartGame();
    Finger finger;
    const Vec2 heading(0.6f, 0.8f);
    for (int drag = 0; drag < 5; ++drag) {
        finger.Steer(heading);
        Frame();
        ASSERT_TRUE(Input::GetPointerHeld());
        EXPECT_LT(Off(heading), 0.1f);
        EXPECT_EQ(FramesToPressAgain(finger, heading), 1);
    }
}

TEST_F(AutoPlayFinger, APersonRestsBetweenDragsAndAimsAFewDegreesOff) {
    StartGame();
    const HandLimits hand;
    RandomStream random(5);
    Finger finger(hand, random);
    const Vec2 heading(-0.8f, 0.6f);
    std::vector<float> offs;
    for (int drag = 0; drag < 12; ++drag) {
        finger.Steer(heading);
        Frame();
        ASSERT_TRUE(Input::GetPointerHeld());
        offs.push_back(Off(heading));
        EXPECT_LE(offs.back(), 2.0f * hand.aimError + 0.1f) << "drag " << drag;
        // A push near enough is held, not fidgeted with.
        Vec2 held = Input::pointerPosition();
        for (int f = 0; f < 30; ++f) {
            finger.Steer(heading);
            Frame();
        }
        if (offs.back() < hand.noticed) {
            EXPECT_EQ(Input::pointerPosition(), held) << "drag " << drag;
        }
        int frames = FramesToPressAgain(finger, heading);
        EXPECT_GE(frames, static_cast<int>(hand.restMin * 60)) << "drag " << drag;
        EXPECT_LE(frames, static_cast<int>(hand.restMax * 60) + 2) << "drag " << drag;
    }
    EXPECT_GT(*std::max_element(offs.begin(), offs.end()), 1.0f) << "a person is never exactly right every time";
    // A heading turned well past what the push is off by is corrected within a reaction time.
    const Vec2 turned(0.8f, 0.6f);
    int frames = 0;
    while (Off(turned) > 2.0f * hand.aimError + 0.1f && frames < 60) {
        finger.Steer(turned);
        Frame();
        ++frames;
    }
    EXPECT_LE(frames, static_cast<int>(hand.correctMax * 60) + 2);
}
