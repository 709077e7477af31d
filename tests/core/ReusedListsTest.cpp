// A scene hands the memory of its lists (objects, children, components, the
// per-frame and start lists) on to the scenes after it. What a later scene's
// objects hold and run must be their own: nothing left over from before.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestEngine.h"

using namespace dt;
using dt::test::Moments;
using dt::test::MomentsText;

namespace {
// Wide and deep: many children and components to leave memory behind.
const char* const kWide = R"({"objects": [
    {"name": "W", "components": [{"type": "Recorder"}, {"type": "Recorder"}, {"type": "Recorder"}],
     "children": [{"name": "A", "components": [{"type": "Recorder"}], "children": [{"name": "A1"}, {"name": "A2"}]},
                  {"name": "B", "components": [{"type": "Recorder"}, {"type": "Recorder"}]},
                  {"name": "C"}, {"name": "D"}, {"name": "E"}]},
    {"name": "V", "components": [{"type": "Recorder"}]}]})";
const char* const kNarrow = R"({"objects": [
    {"name": "P", "components": [{"type": "Recorder"}], "children": [{"name": "Q", "components": [{"type": "Recorder"}]}]}]})";
}  // namespace

class ReusedLists : public test::EngineTest {};

TEST_F(ReusedLists, ALaterSceneHoldsAndRunsOnlyItsOwn) {
    MakeEngine();
    for (int load = 0; load < 3; ++load) {
        Scene& wide = LoadJson(kWide);
        Frames(2);
        Destroy(wide.FindByPath("W/B"));  // lists emptied in play, too
        Frames(1);
    }
    Moments().clear();
    Scene& s = LoadJson(kNarrow);
    Frames(1);
    // The last wide scene goes once the narrow one is built (its W/B went in play).
    EXPECT_EQ(MomentsText(),
              "W.OnDisable W.OnDestroy W.OnDisable W.OnDestroy W.OnDisable W.OnDestroy A.OnDisable A.OnDestroy "
              "V.OnDisable V.OnDestroy "
              "P.Awake P.OnEnable Q.Awake Q.OnEnable P.Start Q.Start P.Update Q.Update P.LateUpdate Q.LateUpdate");
    ASSERT_EQ(s.objects().size(), 2u);
    GameObject* p = s.FindByPath("P");
    GameObject* q = s.FindByPath("P/Q");
    ASSERT_TRUE(p && q);
    EXPECT_EQ(p->transform().childCount(), 1);
    EXPECT_EQ(q->transform().childCount(), 0);
    EXPECT_EQ(p->components().size(), 1u);
    EXPECT_EQ(q->components().size(), 1u);
    EXPECT_EQ(s.RunningComponentCount(), 2u);
    EXPECT_EQ(s.Roots().size(), 1u);
    Destroy(q);
    Frames(1);
    EXPECT_EQ(p->transform().childCount(), 0);
    EXPECT_FALSE(s.HasPendingDestroy());
}
