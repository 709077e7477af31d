// Loading scenes by name: at the end of the frame, in the background with
// held activation, and refusing bad data without losing the current scene.
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"
#include "tests/support/TestComponents.h"
#include "tests/support/TestEngine.h"

#include <filesystem>

using namespace dt;

class SceneLoading : public test::EngineTest {};

TEST_F(SceneLoading, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
    MakeEngine();
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("First"));
    auto load = engine_->scenes().LoadSceneAsync(1);
    // Set before any frame runs, so the load has no chance to activate its scene first.
    load->allowActivation = false;
    float last = 0.0f;
    // Progress may stand still but must not go back. Ten frames are enough to reach the hold at
    // 0.9, with the old scene still active.
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        EXPECT_GE(load->progress(), last);
        last = load->progress();
    }
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(engine_->scenes().activeSceneName(), "First");
    load->allowActivation = true;
    // The load has been waiting only for permission, so a single frame completes it and switches
    // scenes.
    Frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine_->scenes().activeSceneName(), "Second");
    EXPECT_EQ(test::Keeper::MyInstance()->label, "second");
}

TEST_F(SceneLoading, BadSceneIsRefusedAndTheCurrentOneStays) {
    test::TempDir assets;
    // Works on a copy, so the shared fixtures keep their good Second.json. The copy has to come
    // first: it would fail on a file that already exists.
    std::filesystem::copy(test::FixturesDir(), assets.path(), std::filesystem::copy_options::recursive);
    test::WriteFile(assets.path() + "/scenes/Second.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    MakeEngine(assets.path());
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("First"));
    engine_->scenes().LoadScene("Second");
    // LoadScene only makes the request; the load is tried at the end of the frame, so nothing can
    // be checked before one has run.
    Frames(1);
    EXPECT_EQ(engine_->scenes().activeSceneName(), "First");
    EXPECT_TRUE(Logged("scenes/Second.json: /objects/0/components/0/type: unknown component class"));
    EXPECT_NE(engine_->activeScene()->Find("Keeper"), nullptr);
}
