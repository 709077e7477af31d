// Joystick directions: centre, edge, beyond the radius, release; the dynamic
// joystick's base following the finger; a new drag right after a lift.
#include "platform/core/Screen.h"
#include "platform/ui/DynamicJoystick.h"
#include "platform/ui/FloatingJoystick.h"
#include "tests/ui/UiFixture.h"

using namespace dt;

namespace {
// Two joysticks side by side: the floating one fills the left half of the canvas and the dynamic
// one the right half. Where a press lands therefore decides which of them takes it.
const char* kScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Floating", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
                                        {"type": "FloatingJoystick", "radius": 100}]},
    {"name": "Dynamic", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                       {"type": "DynamicJoystick", "radius": 100}]}]}]})";

void ExpectVec(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}
}  // namespace

class JoystickTest : public test::UiTest {};

TEST_F(JoystickTest, DirectionFromTheCentreToBeyondTheRadius) {
    // The direction is the offset divided by the radius of 100, cut to length 1. So (30, 40) gives
    // (0.3, 0.4), while (200, -200) is about 283 long and becomes the unit vector of its diagonal.
    struct Case {
        const char* what;
        Vec2 offset;  // pixels from where the press began
        Vec2 direction;
    } cases[] = {
        {"centre", {0, 0}, {0, 0}},
        {"half way right", {50, 0}, {0.5f, 0}},
        {"edge up", {0, 100}, {0, 1}},
        {"beyond the radius, left", {-300, 0}, {-1, 0}},
        {"beyond, diagonally down", {200, -200}, {0.70710678f, -0.70710678f}},
        {"inside, diagonally", {30, 40}, {0.3f, 0.4f}},
    };
    Load(kScene);
    auto& stick = Get<FloatingJoystick>("Canvas/Floating");
    Vec2 start(300, 800);
    Down(start);
    EXPECT_TRUE(stick.held());
    EXPECT_EQ(stick.baseCenter(), start) << "the base appears under the finger";
    for (const Case& c : cases) {
        // Each offset counts from the start of the press, so a case does not depend on the one
        // before it.
        Move(start + c.offset);
        ExpectVec(stick.Direction(), c.direction, c.what);
        EXPECT_EQ(stick.Horizontal(), stick.Direction().x);
        EXPECT_EQ(stick.Vertical(), stick.Direction().y);
        EXPECT_EQ(stick.baseCenter(), start) << "a floating base stays put";
        // The extra 0.001 allows for rounding when the handle is pulled back onto the circle.
        EXPECT_LE(glm::length(stick.handleCenter() - start), 100.001f) << "the handle stays within the radius";
    }
    // Released well off the centre, so a zero direction can only come from the release.
    Up(start + Vec2(200, -200));
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(stick.Direction(), Vec2(0.0f)) << "release";
}

TEST_F(JoystickTest, TheDynamicBaseFollowsTheFinger) {
    Load(kScene);
    auto& stick = Get<DynamicJoystick>("Canvas/Dynamic");
    Down({700, 800});
    // The finger is 300 from the base, 200 more than the radius. The base is pulled along by that
    // excess, from 700 to 900.
    Move({1000, 800});
    ExpectVec(stick.Direction(), {1, 0}, "beyond the radius");
    ExpectVec(stick.baseCenter(), {900, 800}, "the base was dragged along");
    // Measured from the moved base: 860 - 900 = -40, or -0.4 of the radius. From the first press
    // it would still point right.
    Move({860, 800});
    ExpectVec(stick.Direction(), {-0.4f, 0}, "back towards the moved base");
    // Now the base moves only once the finger is more than two radii away. The 160 from 900 to
    // 1060 exceeds one radius but not two.
    stick.moveThreshold = 2;
    Move({1060, 800});
    ExpectVec(stick.Direction(), {1, 0}, "clamped at the radius");
    ExpectVec(stick.baseCenter(), {900, 800}, "within moveThreshold radii the base stays");
}

TEST_F(JoystickTest, RadiusIsInCanvasUnitsAndSmallMovesFallInTheDeadZone) {
    Screen::SetSize(540, 960);  // half the reference: 100 units are 50 pixels
    Load(kScene);
    auto& stick = Get<FloatingJoystick>("Canvas/Floating");
    stick.deadZone = 0.2f;
    Down({100, 400});
    // 5 pixels of a 50 pixel radius is 0.1, below the dead zone of 0.2.
    Move({105, 400});
    ExpectVec(stick.Direction(), {0, 0}, "a tenth of the radius, inside the dead zone");
    // Past the dead zone the value is the plain 25 / 50; it is not rescaled to start from zero at
    // the zone's edge.
    Move({125, 400});
    ExpectVec(stick.Direction(), {0.5f, 0}, "25 pixels of 50");
    // No Up is sent: the joystick has to let go by itself when its object is switched off.
    Obj("Canvas/Floating").SetActive(false);
    EXPECT_FALSE(stick.held()) << "deactivation releases";
    EXPECT_EQ(stick.Direction(), Vec2(0.0f));
}

TEST_F(JoystickTest, EachFingerDrivesItsOwnJoystick) {
    Load(kScene);
    auto& left = Get<FloatingJoystick>("Canvas/Floating");
    auto& right = Get<DynamicJoystick>("Canvas/Dynamic");
    // The last argument is the finger. Each joystick must follow the finger that pressed it and
    // ignore the other's moves and release.
    Down({200, 500}, 0);
    Down({800, 500}, 1);
    Move({200, 600}, 0);
    Move({750, 500}, 1);
    ExpectVec(left.Direction(), {0, 1}, "left");
    ExpectVec(right.Direction(), {-0.5f, 0}, "right");
    Up({200, 600}, 0);
    EXPECT_FALSE(left.held());
    EXPECT_TRUE(right.held());
}

TEST_F(JoystickTest, ALiftAndAPressInOneFrameStartANewDrag) {
    Load(kScene);
    auto& stick = Get<FloatingJoystick>("Canvas/Floating");
    Down({200, 500});
    Move({200, 600});
    // Both events are queued before a single frame runs, so the joystick sees the lift and the new
    // press together. At the end of that frame the finger is down again, as it was before.
    Input::Current().QueueUp(0, {200, 600});
    Input::Current().QueueDown(0, {300, 900});
    Frames(1);
    ASSERT_TRUE(stick.held()) << "the second press is not lost";
    EXPECT_EQ(stick.baseCenter(), Vec2(300, 900)) << "the base moves to the new press";
    EXPECT_EQ(stick.Direction(), Vec2(0.0f));
    // 50 to the left of the new base is -0.5. Measured from the old press at 200 it would point
    // right.
    Move({250, 900});
    ExpectVec(stick.Direction(), {-0.5f, 0}, "the new drag steers");
}
