// Controllers in play: triggers, exit times, cross-fades, Play by name, the
// enabled flag, clip events once per pass, and tracks on descendants and fields.
#include "platform/anim/Animator.h"
#include "tests/anim/AnimTest.h"

using namespace dt;
using test::AnimProbe;

namespace {

const char* const kActor = R"({"objects": [{"name": "Actor", "components": [
    {"type": "Animator", "controller": "anim/probe.controller.json"}, {"type": "AnimProbe"}],
    "children": [{"name": "Lid", "components": [{"type": "AnimProbe"}]}]}]})";

std::vector<std::string> Calls(std::initializer_list<const char*> calls) { return {calls.begin(), calls.end()}; }

class AnimatorTest : public test::AnimTest {
protected:
    void SetUp() override {
        AnimTest::SetUp();
        actor = Load(kActor).Find("Actor");
        animator = actor->GetComponentInChildren<Animator>();
        ASSERT_NE(animator, nullptr);
    }
    float Z() const { return actor->transform().localPosition().z; }

    GameObject* actor = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTakesIt) {
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    animator->SetTrigger("attack");
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
    EXPECT_FALSE(animator->GetTrigger("attack"));
    Seconds(2);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(AnimProbe::Count("Hit"), 1) << "one trigger, one attack";

    // A trigger that no transition of the current state tests waits for one that does.
    animator->SetBool("run", true);
    Frames(1);
    animator->SetTrigger("attack");
    Frames(10);
    EXPECT_EQ(animator->GetCurrentStateName(), "Run");
    EXPECT_TRUE(animator->GetTrigger("attack"));
    animator->SetBool("run", false);
    Frames(20);  // a 0.2 s fade back to Idle, then the attack
    EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
    EXPECT_FALSE(animator->GetTrigger("attack"));
}

TEST_F(AnimatorTest, ExitTimeHandsOverAtTheExitPointAndTheFramePlaysOn) {
    animator->SetTrigger("attack");
    Frames(29);
    EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
    Frames(1);  // 30 frames: the 0.5 s clip has played to its end
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(AnimProbe::Calls(), Calls({"Mark 1", "Hit", "Mark 2"}));

    // One frame of 2 s: the whole attack, each event once, then 1.5 s of Idle.
    AnimProbe::Calls().clear();
    animator->SetTrigger("attack");
    engine_->Tick(2.0f);
    EXPECT_EQ(AnimProbe::Calls(), Calls({"Mark 1", "Hit", "Mark 2"}));
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_NEAR(animator->GetCurrentNormalizedTime(), 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, EventsFireOncePerPassAcrossLoopsAndLongFrames) {
    animator->SetBool("run", true);
    // The Run clip loops every 0.5 s with "Step" at 0.25; the second frame ends exactly on it.
    for (int i = 0; i < 4; ++i) engine_->Tick(0.125f);
    EXPECT_EQ(AnimProbe::Count("Step"), 1);
    engine_->Tick(1.3f);  // (0.5, 1.8]: 0.75, 1.25 and 1.75
    EXPECT_EQ(AnimProbe::Count("Step"), 4);
    Seconds(1);
    EXPECT_EQ(AnimProbe::Count("Step"), 6);
}

TEST_F(AnimatorTest, PlayByNameSwitchesAtOnceAndRestartsTheCurrentState) {
    animator->Play("Attack");
    EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
    Frames(10);
    EXPECT_EQ(AnimProbe::Calls(), Calls({"Mark 1"}));
    animator->Play("Attack");
    Frames(10);
    EXPECT_EQ(AnimProbe::Calls(), Calls({"Mark 1", "Mark 1"})) << "started again before the hit";

    animator->Play("Jump");
    EXPECT_TRUE(Logged("Animator on \"Actor\": has no state \"Jump\" (anim/probe.controller.json)"));
    EXPECT_EQ(animator->GetCurrentStateName(), "Attack");
}

TEST_F(AnimatorTest, DisabledAnimatorNeitherAdvancesNorFiresEvents) {
    animator->SetBool("run", true);
    Frames(1);
    const float z = Z();
    animator->SetEnabled(false);
    Seconds(2);
    actor->SetActive(false);
    animator->SetEnabled(true);
    Seconds(2);
    EXPECT_EQ(AnimProbe::Count("Step"), 0);
    EXPECT_EQ(Z(), z);

    // Played while off (a coin's pick-up enables its controller first, but
    // either order works): it starts when switched on.
    actor->SetActive(true);
    animator->SetEnabled(false);
    animator->Play("Attack");
    Frames(5);
    EXPECT_TRUE(AnimProbe::Calls().empty());
    animator->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(AnimProbe::Calls(), Calls({"Mark 1"}));
}

TEST_F(AnimatorTest, EventThatSwitchesTheAnimatorOffEndsItsFrame) {
    animator->SetTrigger("freeze");
    engine_->Tick(1.0f);  // the clip calls Freeze at 0.1 and Hit at 0.2
    EXPECT_EQ(AnimProbe::Calls(), Calls({"Freeze"}));
    EXPECT_FALSE(animator->enabled());
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoStates) {
    animator->SetBool("run", true);
    Frames(15);  // 0.25 s into Run: z = 5
    EXPECT_NEAR(Z(), 5.0f, 1e-4f);
    animator->SetBool("run", false);
    Frames(6);  // half of the 0.2 s fade: Run at 0.35 s (z = 7) against Idle (z = 0)
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetNextStateName(), "Idle");
    EXPECT_NEAR(Z(), 3.5f, 1e-3f);
    Frames(6);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(Z(), 0.0f);
}

TEST_F(AnimatorTest, TracksAnimateDescendantsAndComponentFieldsWithLinearAndStepKeys) {
    auto* rootProbe = actor->GetComponent<AnimProbe>();
    GameObject* lid = &actor->transform().Find("Lid")->gameObject();
    auto* lidProbe = lid->GetComponent<AnimProbe>();

    animator->SetInteger("state", 2);  // an any-state transition into Open
    Frames(15);                        // 0.25 s
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
    EXPECT_NEAR(lidProbe->amount, 0.25f, 1e-5f);
    EXPECT_LT(math::Angle(lid->transform().localRotation(), math::Euler(22.5f, 0, 0)), 0.05f);
    EXPECT_EQ(rootProbe->tint, Color::FromHex(0xff0000)) << "a step key holds its value";
    EXPECT_EQ(actor->transform().localScale(), Vec3(1.0f));

    Frames(30);  // 0.75 s
    EXPECT_NEAR(lidProbe->amount, 0.75f, 1e-5f);
    EXPECT_EQ(rootProbe->tint, Color::FromHex(0x0000ff));
    EXPECT_NEAR(actor->transform().localScale().x, 2.5f, 1e-4f) << "the key at 0.5 leads on linearly";

    Frames(30);  // past the end: held, and the any-state transition does not start Open again
    EXPECT_EQ(animator->GetCurrentStateName(), "Open");
    EXPECT_EQ(lidProbe->amount, 1.0f);
    EXPECT_EQ(rootProbe->tint, Color::FromHex(0x00ff00));

    animator->SetInteger("state", 0);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    EXPECT_EQ(animator->GetInteger("state"), 0);
}

TEST_F(AnimatorTest, MistakesInPlayAreLoggedOnceEach) {
    animator->SetBool("runn", true);
    animator->SetBool("runn", true);
    EXPECT_EQ(LoggedCount("has no parameter \"runn\""), 1);
    animator->SetInteger("run", 3);
    EXPECT_TRUE(Logged("cannot use as a whole number: \"run\""));
    EXPECT_FALSE(animator->GetBool("run"));

    // An object without the Lid child and without the component the events call.
    Scene& s = Load(R"({"objects": [{"name": "Bare", "components": [
        {"type": "Animator", "controller": "anim/probe.controller.json"}]}]})");
    EXPECT_TRUE(Logged("Animator on \"Bare\": clip \"Open\" of anim/open.clip.json: no object \"Lid\" below it"));
    EXPECT_TRUE(Logged("clip \"Open\" of anim/open.clip.json: \"Bare\" has no AnimProbe"));
    auto* bare = s.Find("Bare")->GetComponent<Animator>();
    bare->SetTrigger("attack");
    Seconds(1);
    bare->SetTrigger("attack");
    Seconds(1);
    EXPECT_EQ(LoggedCount("no component has the operation \"AnimProbe.Hit\" that clip \"Attack\" calls"), 1);
}

}  // namespace
