// The rotation shake: it moves, stays within its strength, ends exactly where
// it began, keeps turns made by other code, and dies with its owner.
#include "platform/anim/Tween.h"
#include "tests/anim/AnimTest.h"

using namespace dt;

namespace {

class TweenTest : public test::AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        // The start is tilted so that the object's own up axis differs from its parent's. The
        // owner is a separate object, so it can be switched off or destroyed without touching the
        // one that shakes.
        Scene& s = Load(R"({"objects": [{"name": "Dino", "rotation": [10, 30, 0], "components": [{"type": "AnimProbe"}]},
                                         {"name": "Owner", "components": [{"type": "AnimProbe"}]}]})");
        dino = &s.Find("Dino")->transform();
        owner = s.Find("Owner")->GetComponent<test::AnimProbe>();
        start = dino->localRotation();
    }
    Transform* dino = nullptr;
    Component* owner = nullptr;
    Quat start;
};

// Compares the components, so it is stricter than its name: q and -q are the same rotation but
// would fail here.
void ExpectSameRotation(const Quat& a, const Quat& b) {
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
    EXPECT_NEAR(a.w, b.w, 1e-6f);
}

TEST_F(TweenTest, ShakeEndsExactlyOnItsStartRotation) {
    Tween shake = Tween::ShakeRotation(*dino, 2.5f, {0, 15, 0}, 8, 90, true, owner);
    float largest = 0.0f;
    // 149 of the 150 frames in 2.5 s, so the shake is still running at each check.
    for (int frame = 0; frame < 149; ++frame) {
        Frames(1);
        // About the object's own up axis only, and never more than the strength.
        Quat offset = glm::inverse(start) * dino->localRotation();
        EXPECT_NEAR(offset.x, 0.0f, 1e-5f);
        EXPECT_NEAR(offset.z, 0.0f, 1e-5f);
        largest = std::max(largest, math::Angle(start, dino->localRotation()));
    }
    // Without a lower bound, a shake that never moved would pass.
    EXPECT_GT(largest, 5.0f);
    EXPECT_LE(largest, 15.01f);
    EXPECT_TRUE(shake.IsPlaying());
    Frames(1);  // 150 frames: 2.5 s
    EXPECT_FALSE(shake.IsPlaying());
    ExpectSameRotation(dino->localRotation(), start);
    // A finished shake must not write to the rotation any more.
    Frames(10);
    ExpectSameRotation(dino->localRotation(), start);
}

TEST_F(TweenTest, TurnMadeByOtherCodeDuringTheShakeStays) {
    Tween::ShakeRotation(*dino, 1.0f, {20, 20, 20}, 10, 90, false);
    Frames(20);
    Quat turn = math::Euler(0, 90, 0);  // about the parent's up, as a turn towards a heading is
    // The turn is multiplied on the left and the shake's offset sits on the right, so taking the
    // offset away leaves turn * start. A shake that wrote back a remembered start rotation would
    // lose the turn.
    dino->SetLocalRotation(turn * dino->localRotation());
    Seconds(1);
    ExpectSameRotation(dino->localRotation(), turn * start);
}

TEST_F(TweenTest, OwnedShakeDiesWhenItsOwnerIsDeactivatedOrDestroyed) {
    Tween first = Tween::ShakeRotation(*dino, 2.5f, {0, 15, 0}, 8, 90, true, owner);
    Frames(10);
    Quat held = dino->localRotation();
    owner->gameObject().SetActive(false);
    // The owner's state is looked at when the tween next updates, so a frame has to pass.
    Frames(1);
    EXPECT_FALSE(first.IsPlaying());
    // Exact equality: losing the owner neither moves the object on nor returns it to its start.
    EXPECT_EQ(dino->localRotation(), held) << "killed where it was";

    owner->gameObject().SetActive(true);
    Tween second = Tween::ShakeRotation(*dino, 2.5f, {0, 15, 0}, 8, 90, true, owner);
    Destroy(&owner->gameObject());
    Frames(2);
    EXPECT_FALSE(second.IsPlaying());

    // Taken afresh, because the killed shakes may have left the object away from start.
    Quat before = dino->localRotation();
    // Has no owner, as the former one is destroyed and its pointer must not be passed on.
    Tween third = Tween::ShakeRotation(*dino, 2.5f, {0, 15, 0}, 8, 90, true);
    Frames(3);
    // With true, the kill puts the object back on its rotation from before this shake, unlike the
    // loss of an owner.
    third.Kill(true);
    EXPECT_FALSE(third.IsPlaying());
    EXPECT_FALSE(first.IsPlaying()) << "an old handle stays dead when its slot is reused";
    ExpectSameRotation(dino->localRotation(), before);
}

}  // namespace
