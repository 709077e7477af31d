// The HUD's level label: "LEVEL n" for the level the player is on, from the
// first level on, and the next one after a win; a bonus level has no number.
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "platform/ui/Text.h"
#include "tests/support/GameRun.h"

#include <string>

using namespace dt;

class HudLevel : public test::GameRun {
protected:
    std::string Shown() const { return Find("Canvas/HUDPanel/LevelPill/LevelText").GetComponent<Text>()->text(); }
};

TEST_F(HudLevel, ShowsTheLevelThePlayerIsOn) {
    struct Case {
        const char* prefs;
        const char* shown;
    } cases[] = {{"{}", "LEVEL 1"},
                 {R"({"Level": 2})", "LEVEL 2"},
                 {R"({"Level": 128})", "LEVEL 128"},
                 {R"({"Level": 3, "Session": 3})", "BONUS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefs);
        DestroyEngine();
        test::WriteFile(data_->path() + "/prefs.json", c.prefs);
        StartGame();
        Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
        RunUntil(2.5);
        ASSERT_TRUE(Find("Canvas/HUDPanel").activeInHierarchy());
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(HudLevel, AWonLevelShowsTheNextNumberAfterTheReload) {
    StartGame();
    Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
    RunUntil(2.5);
    ASSERT_EQ(Shown(), "LEVEL 1");
    GameManager::Instance()->levelManager()->SaveLevel();
    GameManager::Instance()->Replay();
    Script(R"({"t": 3.5, "do": "click", "bind": "HomePanel.Play"})");
    RunUntil(5.0);
    ASSERT_TRUE(Find("Canvas/HUDPanel").activeInHierarchy());
    EXPECT_EQ(Shown(), "LEVEL 2");
}
