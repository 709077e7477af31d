// Handles, and class-level references across scene loads.
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestEngine.h"

using namespace dt;

class Handles : public test::EngineTest {};

// A cached reference must not outlive its scene. The label proves it for a change of scene; after
// a reload the label would be the same, so the search count has to prove it.
TEST_F(Handles, ClassLevelReferenceIsFoundAnewAfterAReload) {
    MakeEngine();
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("First"));
    test::Keeper::searches = 0;
    test::Keeper* first = test::Keeper::MyInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->label, "first");
    EXPECT_EQ(test::Keeper::MyInstance(), first);
    EXPECT_EQ(test::Keeper::searches, 1) << "the second read does not search";

    engine_->scenes().LoadScene("Second");
    // LoadScene only asks for the load; the scene changes when this frame ends, so the label can't
    // be read earlier.
    Frames(1);
    EXPECT_EQ(test::Keeper::MyInstance()->label, "second");

    engine_->scenes().ReloadActiveScene();
    EXPECT_EQ(engine_->scenes().activeSceneName(), "Second") << "loads wait for the end of the frame";
    Frames(1);
    EXPECT_NE(test::Keeper::MyInstance(), nullptr);
    EXPECT_EQ(test::Keeper::searches, 3) << "a reload of the same scene is found anew too";
}
