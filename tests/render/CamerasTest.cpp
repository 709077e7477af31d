// Which virtual camera is live, how the director blends between views, and the
// camera's screen conversions. All headless: no GL.
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraDirector.h"
#include "platform/render/VirtualCamera.h"
#include "tests/render/SceneFixture.h"

using namespace dt;

namespace {
// Three fixed views along x; the real camera starts elsewhere.
const char* kViews = R"({"objects": [
  {"name": "Cam", "position": [0, 50, 0], "components": [{"type": "Camera"}, {"type": "CameraDirector", "defaultBlend": 0.8}]},
  {"name": "A", "position": [0, 0, 0], "components": [{"type": "VirtualCamera", "priority": 10, "fieldOfView": 40}]},
  {"name": "B", "position": [10, 0, 0], "active": false, "components": [{"type": "VirtualCamera", "priority": 10, "fieldOfView": 80}]},
  {"name": "C", "position": [20, 0, 0], "components": [{"type": "VirtualCamera", "priority": 5}]}
]})";
}  // namespace

// The helpers look their object up by name on each call and keep no pointer, so they go on working
// after a test has made a new engine or loaded another scene.
class Cameras : public test::SceneTest {
protected:
    CameraDirector& Director() { return *Get("Cam").GetComponent<CameraDirector>(); }
    VirtualCamera& View(const char* name) { return *Get(name).GetComponent<VirtualCamera>(); }
    std::string Live() { return Director().liveCamera() ? Director().liveCamera()->name() : "none"; }
    float CameraX() { return Get("Cam").transform().position().x; }
};

TEST_F(Cameras, HighestPriorityWinsAndTiesGoToTheLastActivated) {
    Load(kViews);
    Frames(1);
    EXPECT_EQ(Live(), "A") << "A outranks C";
    EXPECT_FLOAT_EQ(CameraX(), 0.0f) << "the first view is cut to, not blended";

    Get("B").SetActive(true);
    Frames(1);
    EXPECT_EQ(Live(), "B") << "same priority as A, activated later";

    Get("A").SetActive(false);
    Get("A").SetActive(true);
    Frames(1);
    EXPECT_EQ(Live(), "A") << "reactivating makes A the latest";

    // Priority is a plain field, so no call announces the change; the director has to compare
    // priorities again on the next frame.
    View("C").priority = 20;
    Frames(1);
    EXPECT_EQ(Live(), "C");

    View("C").SetEnabled(false);
    Get("A").SetActive(false);
    Frames(1);
    EXPECT_EQ(Live(), "B") << "a disabled component does not count";

    // B has been live for a single frame, so the camera may still be on its way. One second is
    // longer than the default blend of 0.8 s, and a blend that ran on without a view would show as
    // a changed x.
    float x = CameraX();
    Get("B").SetActive(false);
    Seconds(1);
    EXPECT_EQ(Live(), "none");
    EXPECT_EQ(CameraX(), x) << "with no view active the camera stays put";
}

TEST_F(Cameras, ChangeBlendsEasedInAndOutOverTheBlendTime) {
    struct Case {
        float blendTime;  // of B; below 0: the director's default of 0.8 s
        // Sixty frames make a second: 12 frames are 0.2 s, a quarter of the default 0.8 s, and 60
        // frames are half of B's own 2 s. Easing leaves the half-way point at exactly half the
        // distance.
        int framesAfter;  // after the frame of the change
        float x;          // where the camera is
        float fov;
    } cases[] = {
        {-1, 0, 0.0f, 40.0f},                             // the change's frame still shows A
        {-1, 12, 10 * math::EaseInOut(0.25f), 40 + 40 * math::EaseInOut(0.25f)},
        {-1, 24, 5.0f, 60.0f},                            // half-way, by time and by distance
        {-1, 48, 10.0f, 80.0f},
        {2.0f, 60, 5.0f, 60.0f},                          // B's own time
        {0.0f, 0, 10.0f, 80.0f},                          // a cut
    };
    for (const Case& c : cases) {
        MakeEngine();
        Load(kViews);
        // Makes A live before B turns on. Without this frame B would be the first view and be cut
        // to, whatever its blend time.
        Frames(1);
        View("B").blendTime = c.blendTime;
        Get("B").SetActive(true);
        Frames(1 + c.framesAfter);
        SCOPED_TRACE(testing::Message() << "blendTime " << c.blendTime << ", " << c.framesAfter << " frames on");
        EXPECT_NEAR(CameraX(), c.x, 1e-3f);
        EXPECT_NEAR(Get("Cam").GetComponent<Camera>()->fieldOfView, c.fov, 1e-3f);
        float duration = c.blendTime >= 0 ? c.blendTime : 0.8f;
        // The small margin settles the case of 48 frames: 48 / 60 is 0.8 up to rounding, and by
        // then the blend must count as finished. A blend time of 0 must not report a blend at all.
        EXPECT_EQ(Director().isBlending(), duration > 0 && c.framesAfter / 60.0f < duration - 1e-4f);
    }
}

TEST_F(Cameras, ChangeInTheMiddleOfABlendStartsFromTheViewOnScreen) {
    Load(kViews);
    Frames(1);
    Get("B").SetActive(true);
    // One frame for the change and 24 more: 0.4 of 0.8 s, so the camera is half-way, at x 5.
    Frames(25);
    float before = CameraX();
    ASSERT_NEAR(before, 5.0f, 1e-3f);
    Get("B").SetActive(false);  // back to A, which was never left by the screen
    // The first frame of a blend shows its starting view, so x must still be 5. A blend that
    // started from B would jump to 10. The 48 frames after it are the full 0.8 s back to A.
    Frames(1);
    EXPECT_NEAR(CameraX(), before, 1e-4f) << "no jump";
    Frames(48);
    EXPECT_NEAR(CameraX(), 0.0f, 1e-4f);
}

TEST_F(Cameras, FollowAndLookAtPlaceTheViewAndTheScreenMatchesIt) {
    Load(R"({"objects": [
      {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 60}, {"type": "CameraDirector"}]},
      {"name": "Target", "position": [3, 0, 4]},
      {"name": "V", "components": [{"type": "VirtualCamera", "follow": "Target", "followOffset": [0, 6, -8],
                                    "lookAt": "Target", "fieldOfView": 60}]}
    ]})");
    Screen::SetSize(540, 960);
    Frames(1);
    // Moved after the first frame, so the view must follow and not just be placed once. The camera
    // belongs at (-2, 1, 7) + (0, 6, -8) = (-2, 7, -1), which is 10 away from the target.
    Get("Target").transform().SetPosition({-2, 1, 7});
    Frames(1);
    Transform& cam = Get("Cam").transform();
    EXPECT_NEAR(glm::length(cam.position() - Vec3(-2, 7, -1)), 0.0f, 1e-4f) << "follows with the offset";
    EXPECT_NEAR(glm::dot(cam.forward(), glm::normalize(Vec3(0, -6, 8))), 1.0f, 1e-5f) << "looks at the target";

    Camera& camera = *Camera::main();
    Vec3 onScreen = camera.WorldToScreenPoint({-2, 1, 7});
    EXPECT_NEAR(onScreen.x, 270.0f, 0.01f);
    EXPECT_NEAR(onScreen.y, 480.0f, 0.01f);
    EXPECT_NEAR(onScreen.z, 10.0f, 1e-4f) << "distance in front of the camera";
    // Right of the target is right on the screen, up is up.
    Vec3 right = camera.WorldToScreenPoint(Vec3(-2, 1, 7) + cam.right());
    Vec3 up = camera.WorldToScreenPoint(Vec3(-2, 1, 7) + cam.up());
    EXPECT_GT(right.x, 280.0f);
    EXPECT_GT(up.y, 490.0f);
    // A screen point's ray passes through the world point that projects there.
    for (Vec3 p : {Vec3(0, 0, 5), Vec3(-4, 2, 9), Vec3(1, -1, 3)}) {
        Vec3 s = camera.WorldToScreenPoint(p);
        Ray ray = camera.ScreenPointToRay({s.x, s.y});
        Vec3 toP = p - ray.origin;
        // For a direction of length 1 this is the sine of the angle between ray and point. It is
        // also 0 for a ray pointing straight away, which the dot product below rules out.
        EXPECT_NEAR(glm::length(glm::cross(ray.direction, toP)) / glm::length(toP), 0.0f, 1e-4f);
        EXPECT_GT(glm::dot(ray.direction, toP), 0.0f);
    }
    Screen::SetSize(1080, 1920);
}
