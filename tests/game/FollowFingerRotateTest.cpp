// The follow-finger rotate controller on a 1000 px wide screen with its pivot
// at the origin: where a drag swings the object in each mode and direction.
#include "game/controls/FollowFingerRotateController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "tests/support/TestEngine.h"

#include <string>

using namespace dt;

class FollowFingerRotate : public test::EngineTest {
protected:
    test::ScreenSizeFor screen_{1000, 2000};
};

TEST_F(FollowFingerRotate, DragsSwingTheObjectAboutTheModesAxis) {
    const float kHalf = 5.0f * 0.70710678f;  // half a width is 225 degrees
    struct Case {
        const char* what;
        void (FollowFingerRotateController::*choose)();
        Vec2 to;         // the drag from (0, 500), through (500, 500)
        Vec3 halfway;    // the object's world position at (500, 500)
        Vec3 position;   // and at the end
        float zTurn;     // the pivot's turn about z, degrees (RotateZ cases)
    } cases[] = {
        // Full width: 10 x 90 x 0.5 = 450 degrees, a quarter turn past a whole one.
        {"RotateZ: a full width to the right turns 450", &FollowFingerRotateController::CCW, {1000, 500}, {kHalf, -kHalf, 0}, {-5, 0, 0}, 450},
        {"RotateZ clockwise: the other way", &FollowFingerRotateController::CW, {1000, 500}, {-kHalf, -kHalf, 0}, {5, 0, 0}, -450},
        {"RotateZ: back to the start point is 0", &FollowFingerRotateController::CCW, {0, 500}, {kHalf, -kHalf, 0}, {0, 5, 0}, 0},
        {"RotateZ: a vertical drag never turns", &FollowFingerRotateController::CCW, {0, 1500}, {kHalf, -kHalf, 0}, {0, 5, 0}, 0},
        {"RotateX: -90 instead of +90 about up", &FollowFingerRotateController::RotateX, {1000, 500}, {-kHalf, 0, -kHalf}, {0, 0, 5}, 0},
    };
    for (const Case& c : cases) {
        MakeEngine();
        Scene& scene = LoadJson(R"({"objects": [{"name": "Pivot"},
            {"name": "Moon", "components": [{"type": "FollowFingerRotateController", "center": "Pivot"}]}]})");
        Frames(1);
        auto& controller = *scene.Find("Moon")->GetComponent<FollowFingerRotateController>();
        (controller.*c.choose)();
        Input::Current().QueueDown(0, {0, 500});
        Frames(1);
        Input::Current().QueueMove(0, {500, 500});
        Frames(1);
        EXPECT_NEAR(glm::distance(scene.Find("Moon")->transform().position(), c.halfway), 0.0f, 1e-4f) << c.what;
        Input::Current().QueueMove(0, c.to);
        Frames(1);
        Vec3 at = scene.Find("Moon")->transform().position();
        EXPECT_NEAR(glm::distance(at, c.position), 0.0f, 1e-4f) << c.what;
        if (c.zTurn != 0.0f) {
            Quat expected = math::AngleAxis(c.zTurn, math::kForward);
            EXPECT_NEAR(std::abs(glm::dot(scene.Find("Pivot")->transform().rotation(), expected)), 1.0f, 1e-5f) << c.what;
        }
    }
}
