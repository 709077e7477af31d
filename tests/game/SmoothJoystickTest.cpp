// The smooth joystick controller's four modes, one physics step of 0.02 s at
// a time with the stick held where each case puts it.
#include "game/controls/SmoothJoystickController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "tests/support/TestEngine.h"

#include <string>

using namespace dt;

// Checks how the controller turns a stick position into movement and facing. The first test loads
// a lone ball for each case, places it, and calls Step directly, so neither a joystick nor the
// play state is involved. The second lets the engine run the controller by itself and expects no
// movement.
class SmoothJoystick : public test::EngineTest {};

TEST_F(SmoothJoystick, EachModeMovesAndTurnsAsTheStickSays) {
    const float kStep = 0.02f;
    // At 10 units a second a step of 0.02 s covers 0.2. The first case would go from 4.5 to 5.5 in
    // five steps and is held at the range, 5.
    struct Case {
        const char* what;
        const char* mode;
        Vec3 start;
        // A yaw of 90 faces (1, 0, 0), so the cases that expect that same forward show that no
        // turn took place.
        float startYaw;  // degrees
        Vec2 stick;
        int steps;
        // For the diagonal case, (3, 0, 4) is 5 from the origin; moving 0.2 closer leaves 4.8, a
        // factor of 0.96, hence (2.88, 0, 3.84).
        Vec3 position;
        Vec3 forward;  // (0, 0, 0): the turn is not checked
    } cases[] = {
        {"Horizontal: x clamped to the range, at 10 units a second", "Horizontal", {4.5f, 0, 1}, 0, {1, 0}, 5, {5, 0, 1}, {0, 0, 1}},
        {"Horizontal ignores the stick's v", "Horizontal", {0, 0, 0}, 0, {0, 1}, 1, {0, 0, 0}, {0, 0, 1}},
        {"Vertical: z follows v", "Vertical", {1, 0, 0}, 0, {0, -1}, 1, {1, 0, -0.2f}, {0, 0, 1}},
        {"Both: a fifth of the way one deflection ahead", "Both", {0, 0, 0}, 0, {1, 0}, 1, {0.2f, 0, 0}, {0, 0, 0}},
        {"Both: deflection 0.1 or less neither moves nor turns", "Both", {1, 0, 1}, 90, {0.07f, 0.07f}, 3, {1, 0, 1}, {1, 0, 0}},
        {"Line: up with a touch sideways heads for z = range", "Line", {1, 0, 0}, 90, {0.01f, 0.9f}, 1, {1, 0, 0.2f}, {0, 0, 1}},
        {"Line: right with a touch up heads for x = range", "Line", {0, 0, 1}, 0, {0.9f, 0.01f}, 1, {0.2f, 0, 1}, {1, 0, 0}},
        {"Line: h exactly 0 does nothing", "Line", {1, 0, 0}, 90, {0, 1}, 3, {1, 0, 0}, {1, 0, 0}},
        {"Line: diagonal heads for the origin", "Line", {3, 0, 4}, 0, {0.7f, 0.7f}, 1, {2.88f, 0, 3.84f}, {-0.6f, 0, -0.8f}},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps the previous ball and its state out of the next one.
        MakeEngine();
        Scene& scene = LoadJson(std::string(R"({"objects": [{"name": "Ball", "components": [
            {"type": "SmoothJoystickController", "controllerDirection": ")") + c.mode + R"("}]}]})");
        Transform& ball = scene.Find("Ball")->transform();
        ball.SetPositionAndRotation(c.start, math::Euler(0, c.startYaw, 0));
        auto& controller = *scene.Find("Ball")->GetComponent<SmoothJoystickController>();
        for (int s = 0; s < c.steps; ++s) controller.Step(c.stick, kStep);
        EXPECT_NEAR(glm::distance(ball.position(), c.position), 0.0f, 1e-4f) << c.what;
        // A zero vector is no direction, so it can mark the case whose turn is left unchecked.
        if (c.forward != Vec3(0.0f)) {
            EXPECT_NEAR(glm::distance(ball.forward(), c.forward), 0.0f, 1e-4f) << c.what;
        }
    }
}

TEST_F(SmoothJoystick, StandsStillOutsidePlayAndWithoutAJoystick) {
    MakeEngine();
    Scene& scene = LoadJson(R"({"objects": [{"name": "Ball", "position": [1, 0, 1], "components": [
        {"type": "SmoothJoystickController", "controllerDirection": "Both"}]}]})");
    // The ball starts away from the origin, so a pull towards the centre would show as well as a
    // drift.
    Seconds(0.5);  // the state is Start, and no joystick was given
    EXPECT_EQ(scene.Find("Ball")->transform().position(), Vec3(1, 0, 1));
}
