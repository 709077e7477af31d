// The follow-finger controller on a 1000 px wide screen, where 100 px of drag
// moves the indicator one unit: the edge and its re-anchoring, the round
// range, and where each movement mode takes the object.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "tests/support/TestEngine.h"

#include <string>

using namespace dt;

class FollowFinger : public test::EngineTest {
protected:
    test::ScreenSizeFor screen_{1000, 2000};
    Scene& Load(const std::string& settings) {
        MakeEngine();
        return LoadJson(R"({"objects": [{"name": "HolderPlayer", "children": [
            {"name": "Steered", "components": [{"type": "FollowFingerController", "holder": "HolderPlayer",
             "indicator": "HolderPlayer/Indicator")" + settings + R"(}]},
            {"name": "Indicator"}]}]})");
    }
    Vec3 Local(const std::string& path) { return engine_->activeScene()->FindByPath(path)->transform().localPosition(); }
    float IndicatorX() { return Local("HolderPlayer/Indicator").x; }
    void Press(Vec2 at) { Input::Current().QueueDown(0, at), Frames(1); }
    void MoveTo(Vec2 at) { Input::Current().QueueMove(0, at), Frames(1); }
};

TEST_F(FollowFinger, HalfAScreenLandsOnTheEdgeAndTheDragReanchorsAFifthOfASecondLater) {
    Load("");
    Press({100, 500});
    MoveTo({600, 500});
    EXPECT_FLOAT_EQ(IndicatorX(), 5.0f);
    MoveTo({800, 500});
    EXPECT_FLOAT_EQ(IndicatorX(), 5.0f);  // held at the edge
    Frames(3);
    MoveTo({750, 500});
    EXPECT_FLOAT_EQ(IndicatorX(), 5.0f);  // still measured from 100 px
    Frames(8);                            // 0.2 s after the edge was reached
    MoveTo({650, 500});
    // Measured from the new anchor at 750 px: moving back moves it back at once.
    EXPECT_NEAR(IndicatorX(), 4.0f, 1e-5f);
}

TEST_F(FollowFinger, RoundRangeIsPulledBackToItsRadiusOnBothAxes) {
    Load(R"(, "rangeType": "ROUND")");
    Press({100, 100});
    MoveTo({900, 700});
    Vec3 at = Local("HolderPlayer/Indicator");
    EXPECT_NEAR(glm::length(Vec2(at.x, at.z)), 5.0f, 1e-5f);
    EXPECT_NEAR(at.z / at.x, 600.0f / 800.0f, 1e-5f);  // along the drag's line
}

TEST_F(FollowFinger, EachMovementModeFollowsItsAxes) {
    struct Case {
        const char* what;
        const char* settings;
        Vec3 goal;     // where the object ends up with the indicator at (2, 0, 3)
        bool beyond;   // continuous: the object runs on past the indicator's x
    } cases[] = {
        {"Horizontal follows x", R"(, "movementType": "Horizontal")", {2, 0, 0}, false},
        {"Vertical follows z", R"(, "movementType": "Vertical")", {0, 0, 3}, false},
        {"Both follows x and z", R"(, "movementType": "Both")", {2, 0, 3}, false},
        {"Line follows x and z", R"(, "movementType": "Line")", {2, 0, 3}, false},
        {"Both clears unStop", R"(, "movementType": "Both", "unStop": true)", {2, 0, 3}, false},
        {"Horizontal with unStop keeps going", R"(, "movementType": "Horizontal", "unStop": true)", {}, true},
    };
    for (const Case& c : cases) {
        Load(c.settings);
        Press({500, 500});
        MoveTo({700, 800});
        Frames(120);  // held still: the object eases on
        Vec3 at = Local("HolderPlayer/Steered");
        if (c.beyond) {
            EXPECT_GT(at.x, 10.0f) << c.what;
            EXPECT_EQ(at.z, 0.0f) << c.what;
        } else {
            EXPECT_NEAR(glm::distance(at, c.goal), 0.0f, 1e-3f) << c.what;
        }
    }
}

TEST_F(FollowFinger, WithoutFollowRotateTheRotationStaysZero) {
    Scene& scene = Load(R"(, "movementType": "Both", "FollowRotate": false)");
    Transform& steered = scene.FindByPath("HolderPlayer/Steered")->transform();
    steered.SetLocalEulerAngles({0, 40, 0});
    Press({500, 500});
    MoveTo({300, 700});
    Frames(10);
    EXPECT_EQ(steered.localRotation(), Quat(1, 0, 0, 0));
}
