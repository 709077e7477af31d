// The smooth joystick's scene: it plays at once, and one drag steers its four
// balls each in its own mode.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "tests/support/GameRun.h"

using namespace dt;

class SmoothJoystickScene : public test::GameRun {};

TEST_F(SmoothJoystickScene, OneDragSteersEachBallInItsMode) {
    StartGame("SmoothJoystick");
    RunUntil(0.2);
    auto at = [&](const char* ball) { return Find(ball).transform().position(); };
    const Vec3 horizontal = at("Horizontal"), vertical = at("Vertical"), both = at("Both");
    // Up and to the right, held for a second.
    Script(R"({"t": 0.5, "do": "down", "x": 540, "y": 700}
{"t": 0.6, "do": "move", "x": 760, "y": 900}
{"t": 1.6, "do": "up", "x": 760, "y": 900})");
    RunUntil(1.5);
    EXPECT_GT(at("Horizontal").x, horizontal.x);
    EXPECT_EQ(at("Horizontal").z, horizontal.z) << "along x only";
    EXPECT_GT(at("Vertical").z, vertical.z);
    EXPECT_EQ(at("Vertical").x, vertical.x) << "along z only";
    EXPECT_GT(at("Both").x, both.x);
    EXPECT_GT(at("Both").z, both.z);
}
