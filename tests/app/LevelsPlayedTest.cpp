// Each of the ten regular levels, started from the loading screen on a data
// folder of its own: the autoplay bot wins it at the first try, and a player
// who only presses play loses it when the wall falls. After the tenth the
// next level is drawn from the ones worth playing again.
#include "app/autoplay/AutoPlayer.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelOutcome.h"
#include "platform/services/PreferenceStore.h"
#include "tests/support/GameRun.h"

#include <string>

using namespace dt;

namespace {
constexpr int kLevels = 10;
// Game seconds a level may last before the test gives up on it.
constexpr double kLevelLimit = 240.0;
}  // namespace

class LevelsPlayed : public test::GameRun, public ::testing::WithParamInterface<int> {
protected:
    // The loading screen, then the play scene with the progress of a player
    // who has come to this level.
    void StartAtLevel(int level) {
        test::WriteFile(data_->path() + "/prefs.json", "{\"LevelIndex\": " + std::to_string(level - 1) +
                                                           ", \"Level\": " + std::to_string(level) + "}");
        StartGame("Loading", 1, 0.0f, kSceneLevels);
    }
    std::string BotLog() const {
        std::string log;
        for (const std::string& line : trace())
            if (line.find("\"text\":\"autoplay: ") != std::string::npos) log += line + "\n";
        return log;
    }
};

TEST_P(LevelsPlayed, TheBotWinsAtTheFirstTry) {
    const int level = GetParam();
    StartAtLevel(level);
    auto system = std::make_unique<AutoPlayer>(1);
    AutoPlayer* bot = system.get();
    engine_->AddSystem(std::move(system));
    ASSERT_TRUE(FramesUntil([&] { return bot->finished() || Traced("autoplay: the wall fell"); }, kLevelLimit))
        << BotLog();
    EXPECT_TRUE(bot->finished()) << BotLog();
    EXPECT_TRUE(Traced(R"("kind":"level_started","level":")" + std::to_string(level) + "\""));
    EXPECT_FALSE(Traced(R"("kind":"level_failed")")) << BotLog();
    EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();
    EXPECT_EQ(Preferences::GetInt("Level"), level + 1);
    const int next = Preferences::GetInt("LevelIndex");
    if (level < kLevels) {
        EXPECT_EQ(next, level);
    } else {
        const LevelManager& progress = *GameManager::Instance()->levelManager();
        ASSERT_EQ(progress.levels.size(), static_cast<size_t>(kLevels));
        EXPECT_GE(next, progress.randomIndex);
        EXPECT_GT(progress.randomIndex, 0) << "the first levels teach; they are not played again";
        EXPECT_LT(next, kLevels);
        EXPECT_NE(next, kLevels - 1) << "never the same level twice in a row";
    }
}

TEST_P(LevelsPlayed, OnlyPressingPlayLoses) {
    StartAtLevel(GetParam());
    Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
    ASSERT_TRUE(FramesUntil([&] { return Traced(R"("path":"Canvas/GameOverPanel","on":true)"); }, kLevelLimit))
        << "the wall never fell";
    EXPECT_TRUE(Traced(R"("kind":"level_started","level":")" + std::to_string(GetParam()) + "\""));
    EXPECT_TRUE(LevelOutcome::Instance()->WallFallen());
    EXPECT_FALSE(LevelOutcome::Instance()->DinoFreed());
    EXPECT_EQ(CountTraced(R"("kind":"level_failed")"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelsPlayed, ::testing::Range(1, kLevels + 1),
                         [](const ::testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param); });
