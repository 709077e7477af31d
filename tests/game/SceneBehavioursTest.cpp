// The small scene behaviours: the spin's axis order and its still cases, the
// colour drawn in bounds, the camera shake's end at its resting place, the
// wake-up wobble about the up axis only.
#include "game/feel/CameraShake.h"
#include "game/feel/RandomColor.h"
#include "game/feel/Spin.h"
#include "game/feel/WobbleOnStart.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestEngine.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

using namespace dt;

// Each test loads one or two objects carrying a single behaviour and steps them frame by frame.
class SceneBehaviours : public test::EngineTest {
protected:
    // Makes a new engine each time, so cases in a loop do not affect one another and references
    // from an earlier load must not be kept. Objects are separated by commas, with none after the
    // last.
    Scene& Load(const std::string& objects) {
        MakeEngine();
        return LoadJson(R"({"objects": [)" + objects + "]}");
    }
};

namespace {

Quat Turn(Vec3 axis, float degrees) { return glm::angleAxis(glm::radians(degrees), axis); }

// A quaternion and its negative are the same rotation, hence the absolute value. The dot product
// is the cosine of half the angle between them, so the tolerance is about half a degree.
bool Near(const Quat& a, const Quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

}  // namespace

// Multiplying on the right turns about the object's own, already turned axes. The start of 30
// degrees about up matches the rotation in the loaded data and keeps a turn about the world's x
// axis from passing for a local one.
TEST_F(SceneBehaviours, SpinTurnsRightThenUpThenForwardAndNoneWhenStill) {
    const Vec3 kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);
    const Quat kStart = Turn(kY, 30.0f);
    struct Case {
        const char* what;
        const char* fields;
        Quat expected;  // after one 1/60 s frame
    } cases[] = {
        // 5400 degrees per second is a quarter turn in one frame.
        {"x, then y about the turned up, then z", R"("x": true, "y": true, "z": true, "speed": 5400)",
         kStart * Turn(kX, 90) * Turn(kY, 90) * Turn(kZ, 90)},
        {"reverse turns every axis back", R"("x": true, "z": true, "reverse": true, "speed": 5400)",
         kStart * Turn(kX, -90) * Turn(kZ, -90)},
        {"up only", R"("y": true, "speed": 5400)", kStart * Turn(kY, 90)},
        {"speed 0 stays", R"("x": true, "y": true, "z": true, "speed": 0)", kStart},
        {"no axis stays", R"("speed": 5400)", kStart},
    };
    for (const Case& c : cases) {
        Scene& scene = Load(std::string(R"({"name": "Coin", "rotation": [0, 30, 0], "components": [{"type": "Spin", )") +
                            c.fields + "}]}");
        Frames(1);
        Quat got = scene.Find("Coin")->transform().rotation();
        EXPECT_TRUE(Near(got, c.expected)) << c.what;
    }
    // The order matters: the same turns the other way round land elsewhere.
    EXPECT_FALSE(Near(cases[0].expected, kStart * Turn(kZ, 90) * Turn(kY, 90) * Turn(kX, 90)));
}

TEST_F(SceneBehaviours, RandomColorWithEqualBoundsGivesEveryObjectTheSameColour) {
    // The percent sign holds the place of the name, so one text serves both trees.
    const char* tree = R"({"name": "%", "components": [{"type": "MeshRenderer"}, {"type": "RandomColor",
        "hueMin": 0.5, "hueMax": 0.5, "saturationMin": 1, "saturationMax": 1, "valueMin": 0.8, "valueMax": 0.8}]})";
    std::string a = tree, b = tree;
    a.replace(a.find('%'), 1, "TreeA");
    b.replace(b.find('%'), 1, "TreeB");
    Scene& scene = Load(a + ", " + b);
    for (const char* name : {"TreeA", "TreeB"}) {
        // Equal bounds leave nothing to chance. Hue 0.5 is cyan: at full saturation red is 0, and
        // green and blue equal the value, 0.8.
        Color c = scene.Find(name)->GetComponent<MeshRenderer>()->color;
        EXPECT_NEAR(c.r, 0.0f, 1e-5f) << name;
        EXPECT_NEAR(c.g, 0.8f, 1e-5f) << name;
        EXPECT_NEAR(c.b, 0.8f, 1e-5f) << name;
        EXPECT_EQ(c.a, 1.0f) << name;
    }
}

// The lens sits under a parent away from the origin, so a return to the wrong space, world instead
// of local, would show.
TEST_F(SceneBehaviours, CameraShakeEndsWhereItStartedAndDisablesItself) {
    const Vec3 kRest(1, 2, 3);
    struct Case {
        const char* what;
        bool setInData;
        float duration;      // ShakeCamera's, when not set in data
        // Each frame takes 2/60 off the duration. After 14 frames 0.023 of 0.49 is left, so a 15th
        // still shakes, and the 16th brings the lens back.
        int framesShaking;   // frames away from rest before the return
    } cases[] = {
        // decreaseFactor 2: 0.49 runs down in 15 frames, less than a quarter second.
        {"a shake of 0.49 at decreaseFactor 2", false, 0.49f, 15},
        {"duration 0 ends at once", false, 0.0f, 0},
        {"duration below 0 ends at once", false, -1.0f, 0},
        {"shaketrue set in data", true, 0.0f, 0},
    };
    for (const Case& c : cases) {
        std::string flag = c.setInData ? "true" : "false";
        Scene& scene = Load(R"({"name": "Camera", "position": [5, 5, 5], "children": [{"name": "Lens",
            "position": [1, 2, 3], "components": [{"type": "CameraShake", "decreaseFactor": 2, "shaketrue": )" +
                            flag + "}]}]}");
        GameObject& lens = *scene.FindByPath("Camera/Lens");
        CameraShake& shake = *lens.GetComponent<CameraShake>();
        // The data case skips this call: its flag is set with no duration given, and it must end
        // in the first frame.
        if (!c.setInData) shake.ShakeCamera(c.duration, 0.5f);
        int away = 0;
        for (int f = 0; f < 30 && shake.enabled(); ++f) {
            Frames(1);
            Vec3 offset = lens.transform().localPosition() - kRest;
            EXPECT_LE(glm::length(offset), 0.5f + 1e-5f) << c.what;
            // Adds one only if the shake is still enabled after the frame, so the frame that
            // returns the lens is not counted.
            away += shake.enabled();
        }
        EXPECT_EQ(away, c.framesShaking) << c.what;
        // Compared exactly, because the resting place must be restored and not merely approached,
        // or repeated shakes would let the camera drift.
        EXPECT_EQ(lens.transform().localPosition(), kRest) << c.what;
        EXPECT_FALSE(shake.enabled()) << c.what;
        EXPECT_FALSE(shake.shaketrue) << c.what;
    }
}

TEST_F(SceneBehaviours, WobbleOnStartSwaysAboutUpOnlyAndSettlesWhereItBegan) {
    Scene& scene = Load(R"({"name": "Rider", "rotation": [10, 30, 0], "components": [{"type": "WobbleOnStart"}]})");
    Transform& rider = scene.Find("Rider")->transform();
    const Quat kStart = rider.rotation();
    // The rider starts pitched by 10 degrees, so its own up differs from the world's and a sway
    // about world up would move this vector.
    const Vec3 kUp = kStart * Vec3(0, 1, 0);
    float widest = 0.0f;
    for (int f = 0; f < 150; ++f) {  // the wobble's 2.5 s
        Frames(1);
        // The local up axis never tilts: every turn is about it.
        EXPECT_LT(glm::length(rider.rotation() * Vec3(0, 1, 0) - kUp), 1e-4f) << "frame " << f;
        // The angle of the turn since the start, whichever way it goes.
        widest = std::max(widest, glm::degrees(glm::angle(glm::inverse(kStart) * rider.rotation())));
    }
    // The lower bound proves that it swayed at all; without it a rider that never moved would
    // pass.
    EXPECT_GT(widest, 5.0f);
    EXPECT_LE(widest, 15.0f + 1e-3f);
    // A few frames beyond the 2.5 s, so that rounding in the summed frame times cannot leave the
    // end unreached.
    Frames(5);
    EXPECT_TRUE(Near(rider.rotation(), kStart));
}
