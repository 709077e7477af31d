// The order of the engine's moments, and what destruction and deactivation do.
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestEngine.h"

using namespace dt;
using dt::test::Moments;
using dt::test::MomentsText;

namespace {
// A per-frame moment of its own, out of public view; and none at all.
class LateOnly : public Component {
private:
    // Access is checked against the class a call is made through, so a private override still runs
    // when it is called through the base.
    void LateUpdate() override { Moments().push_back(name() + ".LateUpdate"); }
};
DT_COMPONENT(LateOnly);
class Idle : public Component {};
DT_COMPONENT(Idle);
}  // namespace

class Lifecycle : public test::EngineTest {
protected:
    // The log is cleared before the load and not after it, because Awake and OnEnable already run
    // while the scene loads and belong to what the tests check.
    Scene& Load(const std::string& json) {
        MakeEngine();
        Moments().clear();
        return LoadJson(json);
    }
};

// B comes second in the scene but first in every moment, as its class has the earlier execution
// order; A and C keep the order of creation. Awake and OnEnable run as a pair for each object,
// while Start, Update and LateUpdate each finish for all before the next begins.
TEST_F(Lifecycle, MomentsRunInExecutionOrderThenCreationOrder) {
    Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}]},
        {"name": "B", "components": [{"type": "EarlyRecorder"}]},
        {"name": "C", "components": [{"type": "Recorder"}]}]})");
    EXPECT_EQ(MomentsText(), "B.Awake B.OnEnable A.Awake A.OnEnable C.Awake C.OnEnable");
    Moments().clear();
    Frames(1);
    EXPECT_EQ(MomentsText(),
              "B.Start A.Start C.Start B.Update A.Update C.Update B.LateUpdate A.LateUpdate C.LateUpdate");
}

TEST_F(Lifecycle, EachMomentRunsTheClassesThatHaveIt) {
    Scene& s = Load(R"({"objects": [
        {"name": "L", "components": [{"type": "LateOnly"}]},
        {"name": "I", "components": [{"type": "Idle"}]},
        {"name": "A", "components": [{"type": "Recorder"}]}]})");
    // The first frame takes up the Start moments, so that the next one logs only what recurs.
    Frames(1);
    Moments().clear();
    Frames(1);
    // L was created first but has no Update, so A leads there; in LateUpdate creation order puts L
    // in front.
    EXPECT_EQ(MomentsText(), "A.Update L.LateUpdate A.LateUpdate");
    EXPECT_EQ(s.RunningComponentCount(), 2u) << "the idle one is not walked over";
    Destroy(s.Find("L"));
    Frames(2);
    // Only A's recorder is left; the destroyed component must not stay on the per-frame lists.
    EXPECT_EQ(s.RunningComponentCount(), 1u);
}

// The copy wakes inside A's Start, at the moment it is made. Its own Start follows in the same
// frame, before any Update, so no component is updated unstarted.
TEST_F(Lifecycle, ObjectCopiedDuringStartStartsBeforeTheFirstUpdate) {
    Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "spawnOnStart": "templates/Spawned.json"}]}]})");
    Moments().clear();
    Frames(1);
    EXPECT_EQ(MomentsText(),
              "A.Start Spawned.Awake Spawned.OnEnable Spawned.Start A.Update Spawned.Update A.LateUpdate "
              "Spawned.LateUpdate");
}

TEST_F(Lifecycle, DeactivationAndDestructionAtTheEndOfTheFrame) {
    Scene& s = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder"}], "children": [
            {"name": "Child", "components": [{"type": "Recorder"}]}]},
        {"name": "Sleeper", "active": false, "components": [{"type": "Recorder"}]}]})");
    Frames(1);
    GameObject* a = s.Find("A");
    // The Refs turn false once their targets are destroyed, which the end of the test relies on.
    // The plain pointer a gives no such sign and must not be used after that frame.
    Ref<GameObject> child = s.Find("Child");
    Ref<test::Recorder> childRecorder = child->GetComponent<test::Recorder>();

    Moments().clear();
    a->SetActive(false);
    // No frame has run since SetActive: OnDisable is called at once, for the parent first and then
    // down to its children.
    EXPECT_EQ(MomentsText(), "A.OnDisable Child.OnDisable");
    EXPECT_FALSE(child->activeInHierarchy());
    // The child keeps its own flag and is inactive only through its parent, so switching A on
    // again brings it back too.
    EXPECT_TRUE(child->activeSelf());

    Moments().clear();
    a->SetActive(true);
    Frames(1);
    EXPECT_EQ(MomentsText(), "A.OnEnable Child.OnEnable A.Update Child.Update A.LateUpdate Child.LateUpdate")
        << "Start and Awake run only once";

    Moments().clear();
    Destroy(a);
    EXPECT_TRUE(child) << "destruction waits for the end of the frame";
    Frames(1);
    // A destroyed object still gets its whole last frame. Then OnDisable and OnDestroy run as a
    // pair for each object, parent before child.
    EXPECT_EQ(MomentsText(),
              "A.Update Child.Update A.LateUpdate Child.LateUpdate A.OnDisable A.OnDestroy Child.OnDisable "
              "Child.OnDestroy");
    EXPECT_FALSE(child);
    EXPECT_FALSE(childRecorder);

    // An object that never woke is destroyed without moments.
    Moments().clear();
    // Sleeper was inactive from the load on and never got Awake, so there is no OnDisable or
    // OnDestroy to match.
    Destroy(s.FindByPath("Sleeper"));
    Frames(1);
    EXPECT_EQ(MomentsText(), "");
}

// Awake depends on the object being active and not on the component being enabled, so it comes at
// the load. OnEnable and Start are held back until the component is first enabled.
TEST_F(Lifecycle, DisabledComponentSkipsUpdatesAndStartsWhenEnabled) {
    Scene& s = Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "enabled": false}]}]})");
    Frames(2);
    EXPECT_EQ(MomentsText(), "A.Awake");
    Moments().clear();
    s.Find("A")->GetComponent<test::Recorder>()->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(MomentsText(), "A.OnEnable A.Start A.Update A.LateUpdate");
}

TEST_F(Lifecycle, DestroyingOneComponentAndDelayedDestruction) {
    Scene& s = Load(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}, {"type": "Keeper"}]}]})");
    Frames(1);
    GameObject* a = s.Find("A");
    // Given a component, Destroy removes just that one; the object and its Keeper stay.
    Destroy(a->GetComponent<test::Recorder>());
    Frames(1);
    EXPECT_EQ(a->GetComponent<test::Recorder>(), nullptr);
    EXPECT_NE(a->GetComponent<test::Keeper>(), nullptr);

    Ref<GameObject> ref = a;
    Destroy(a, 0.5f);
    // Half a second is 30 frames of 1/60 s: after 29 the object is still there, and the 30th
    // removes it.
    Frames(29);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}

// Both directions are covered: the root points to a component in its child, and the child points
// back to the root. Each copy must point to its own counterpart, or changing the copy would reach
// into the original.
TEST_F(Lifecycle, CopiesRemapReferencesInsideAndKeepThoseOutside) {
    Scene& s = Load(R"({"objects": [
        {"name": "Outside"},
        {"name": "Original", "components": [{"type": "Pointer", "target": "Outside", "peer": "Original/Part"}],
         "children": [{"name": "Part", "components": [{"type": "Pointer", "target": "Original"}]}]}]})");
    GameObject* original = s.Find("Original");
    GameObject* copy = Instantiate(*original, Vec3(5, 0, 0), math::kIdentity);
    auto* root = copy->GetComponent<test::Pointer>();
    auto* part = copy->transform().Find("Part")->gameObject().GetComponent<test::Pointer>();
    EXPECT_EQ(root->target.Get(), s.Find("Outside")) << "outside the copy: kept";
    EXPECT_EQ(root->peer.Get(), part) << "inside the copy: remapped";
    EXPECT_EQ(part->target.Get(), copy);
    EXPECT_FLOAT_EQ(copy->transform().position().x, 5.0f);

    std::string error;
    TemplateRef crate = Assets::LoadTemplate("templates/Crate.json", error);
    ASSERT_TRUE(crate) << error;
    GameObject* a = Instantiate(*crate);
    // The second copy hangs under the first, which makes the check on its Lid strict: a's Lid is
    // below a but not below b, so only b's own Lid passes.
    GameObject* b = Instantiate(*crate, &a->transform());
    EXPECT_EQ(a->tag, "Box");
    EXPECT_EQ(b->layer(), 4);
    EXPECT_EQ(b->GetComponent<test::Pointer>()->target->name, "Lid");
    EXPECT_TRUE(b->GetComponent<test::Pointer>()->target->transform().IsChildOf(b->transform()));
    EXPECT_EQ(b->transform().parent(), &a->transform());
}
