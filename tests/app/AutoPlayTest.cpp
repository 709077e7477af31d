// The autoplay bot plays the game headless through the pointer, as a person
// would: it wins the test level (also playing as a person would, only
// slower), and the first three regular levels in a row on one data folder
// with the bonus level and its chest room between the second and the third;
// a player who only presses play loses the first level.
#include "app/autoplay/AutoPlayer.h"
#include "game/economy/Wallet.h"
#include "game/flow/ChestPanel.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelOutcome.h"
#include "platform/services/PreferenceStore.h"
#include "tests/support/GameRun.h"

#include <nlohmann/json.hpp>

#include <string>

using namespace dt;

namespace {
// Game seconds a level may take the bot before the test gives up on it.
constexpr double kLevelLimit = 240.0;
}  // namespace

class AutoPlay : public test::GameRun {
protected:
    // Plays until the bot has won `levels` levels; returns the coins the
    // level-complete screens paid (each level's coins times the multiplier).
    int PlayLevels(int levels, AutoPlayer::Skill skill = AutoPlayer::Skill::Perfect) {
        auto system = std::make_unique<AutoPlayer>(levels, skill);
        bot_ = system.get();
        engine_->AddSystem(std::move(system));
        int paid = 0, owed = 0, won = 0;
        for (int f = 1; f <= levels * kLevelLimit * 60 && !bot_->finished(); ++f) {
            RunUntil(f / 60.0);
            GameManager* gm = GameManager::Instance();
            if (gm && gm->CheckState(GameState::Completed))
                owed = Wallet::Instance()->LevelCoin() * Wallet::Instance()->Multiplier();
            if (bot_->levelsWon() > won) {
                won = bot_->levelsWon();
                paid += owed;
            }
        }
        return paid;
    }
    // The trace lines of the bot's log.
    std::string BotLog() const {
        std::string log;
        for (const std::string& line : trace())
            if (line.find("\"text\":\"autoplay: ") != std::string::npos) log += line + "\n";
        return log;
    }

    AutoPlayer* bot_ = nullptr;
};

TEST_F(AutoPlay, WinsTheTestLevel) {
    StartGame();
    int paid = PlayLevels(1);
    ASSERT_TRUE(bot_->finished()) << BotLog();
    EXPECT_EQ(CountTraced(R"("kind":"level_completed")"), 1);
    EXPECT_FALSE(Traced(R"("kind":"level_failed")")) << BotLog();
    // Everything it did went through the buttons and the joystick.
    EXPECT_EQ(CountTraced(R"("ev":"click","path":"Canvas/HomePanel/PlayButton")"), 1);
    EXPECT_EQ(CountTraced(R"("ev":"click","path":"Canvas/LevelCompletePanel/ReplayButton")"), 1);
    for (const char* moment : {"broke Mountain/Block", "laid ", "the dinosaur is free", "riding the dinosaur",
                               "BruteA down", "BruteB down", "level won", "pressed continue"})
        EXPECT_TRUE(Traced(std::string("autoplay: ") + moment)) << moment << "\n" << BotLog();
    EXPECT_EQ(paid, 20) << "10 coins for each of the two enemies";
    EXPECT_EQ(Preferences::GetInt("Coin"), paid);
    EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();
}

TEST_F(AutoPlay, PlaysTheTestLevelLikeAPersonTooOnlySlower) {
    StartGame();
    PlayLevels(1);
    ASSERT_TRUE(bot_->finished()) << BotLog();
    const double perfect = bot_->levelTimes().front();

    StartGame();
    PlayLevels(1, AutoPlayer::Skill::Human);
    ASSERT_TRUE(bot_->finished()) << BotLog();
    EXPECT_FALSE(Traced(R"("kind":"level_failed")")) << BotLog();
    EXPECT_EQ(CountTraced(R"("ev":"click","path":"Canvas/HomePanel/PlayButton")"), 1);
    for (const char* moment : {"broke Mountain/Block", "laid ", "riding the dinosaur", "level won", "pressed continue"})
        EXPECT_TRUE(Traced(std::string("autoplay: ") + moment)) << moment << "\n" << BotLog();
    EXPECT_GT(bot_->levelTimes().front(), perfect + 1.0) << "a person's reactions and slips cost time";
}

TEST_F(AutoPlay, WinsLevelsOneTwoThreeInARowOnOneDataFolder) {
    StartGame("Play", 1, 0.0f, kSceneLevels);
    const LevelManager& progress = *GameManager::Instance()->levelManager();
    ASSERT_EQ(progress.levels.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(progress.levels[i].path, "levels/Level" + std::to_string(i + 1) + ".json");

    // The third session is a bonus level, played while level 3 is due.
    int paid = PlayLevels(4);
    ASSERT_TRUE(bot_->finished()) << BotLog();
    EXPECT_FALSE(Traced(R"("kind":"level_failed")")) << BotLog();
    EXPECT_EQ(CountTraced(R"("kind":"level_completed")"), 4);
    for (auto [level, times] : {std::pair{"1", 1}, {"2", 1}, {"3", 2}})
        EXPECT_EQ(CountTraced(std::string(R"("kind":"level_started","level":")") + level + "\""), times) << level;
    ASSERT_EQ(bot_->levelTimes().size(), 4u);
    EXPECT_EQ(CountTraced(R"("path":"Canvas/ChestPanel","on":true)"), 1);

    EXPECT_EQ(Preferences::GetInt("Level"), 4);
    EXPECT_EQ(Preferences::GetInt("Session"), 5);
    // The bonus level left the order as it was: level 4 is next (past the
    // tenth, LevelsPlayedTest sees the next one drawn at random).
    EXPECT_EQ(Preferences::GetInt("LevelIndex"), 3);
    EXPECT_GT(paid, 0);
    // The wallet holds the payouts and the room's prizes, less the keys it bought.
    int prizes = 0;
    for (const std::string& line : trace()) {
        auto j = nlohmann::json::parse(line);
        if (j["ev"] == "text" && j["path"].get<std::string>().ends_with("/Amount"))
            prizes += std::stoi(j["value"].get<std::string>());
    }
    const int bought = CountTraced(R"("operation":"ChestPanel.BuyKeys")");
    const int price = Find("Canvas/ChestPanel").GetComponent<ChestPanel>()->keyPrice;
    EXPECT_EQ(Preferences::GetInt("Coin"), paid + prizes - bought * price);
    EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();
}

TEST_F(AutoPlay, OnlyPressingPlayLosesLevelOne) {
    StartGame("Play", 1, 0.0f, kSceneLevels);
    ASSERT_FALSE(GameManager::Instance()->levelManager()->levels.empty());
    EXPECT_EQ(GameManager::Instance()->levelManager()->levels[0].path, "levels/Level1.json");
    Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
    for (int f = 1; f <= 120 * 60 && !Traced(R"("path":"Canvas/GameOverPanel","on":true)"); ++f) RunUntil(f / 60.0);
    EXPECT_TRUE(Traced(R"("kind":"level_started","level":"1")"));
    ASSERT_TRUE(Traced(R"("path":"Canvas/GameOverPanel","on":true)")) << "the wall never fell";
    EXPECT_TRUE(LevelOutcome::Instance()->WallFallen());
    EXPECT_FALSE(LevelOutcome::Instance()->DinoFreed());
    EXPECT_EQ(CountTraced(R"("kind":"level_failed")"), 1);
    for (const char* key : {"Level", "LevelIndex", "Session", "Coin"})
        EXPECT_FALSE(Traced(std::string(R"("ev":"pref","key":")") + key + "\"")) << key;
}
