// The way into the chest room and out of it: a bonus level's win, its
// payout, the room played by taps, and the reload into the next level's
// home panel; and the bot playing six levels, two of them bonus levels.
#include "app/HeadlessRunner.h"
#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelOutcome.h"
#include "platform/services/PreferenceStore.h"
#include "tests/support/GameRun.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

using namespace dt;

namespace {
std::vector<nlohmann::json> Lines(const std::vector<std::string>& trace) {
    std::vector<nlohmann::json> lines;
    for (const std::string& line : trace) lines.push_back(nlohmann::json::parse(line));
    return lines;
}
bool IsAmount(const nlohmann::json& l) {
    return l["ev"] == "text" && l["path"].get<std::string>().ends_with("/Amount");
}
}  // namespace

class ChestRoomFlow : public test::GameRun {};

// Levels 1 and 2 are won ("Session" 3): this load is a bonus level. Its win
// saves the session, its payout leads into the room instead of a reload,
// and the room's no-thanks reloads into the home panel of the level that
// was due, with every prize shown paid.
TEST_F(ChestRoomFlow, ABonusWinPaysOutThenOpensTheRoomWhichEndsAtHome) {
    const int kSaved = 30, kEarned = 20;
    test::WriteFile(data_->path() + "/prefs.json",
                    R"({"Level": 3, "LevelIndex": 2, "Session": 3, "Coin": )" + std::to_string(kSaved) + "}");
    StartGame("Play", 1, 0.0f, kSceneLevels);
    Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
    RunUntil(3.0);
    ASSERT_TRUE(GameManager::Instance()->levelManager()->IsBonusLevel());
    Scene& scene = *engine_->activeScene();
    EXPECT_TRUE(scene.FindByPath("BonusSunset") || scene.FindByPath("BonusAurora"));
    // The dinosaur's kills are what a win pays: two enemies, ten coins each.
    Wallet::Instance()->UpdateCoin(kEarned, true, false);
    LevelOutcome::Instance()->Win();

    Script(R"({"t": 5.5, "do": "click", "bind": "LevelCompletePanel.Earn"})");
    RunUntil(8.5);
    const double opened = TimeOf(R"("path":"Canvas/LevelCompletePanel","on":true)");
    EXPECT_NEAR(opened, 4.0, 0.05);
    EXPECT_EQ(Preferences::GetInt("Session"), 4) << "the win is saved when the panel opens";
    EXPECT_EQ(Preferences::GetInt("Level"), 3);
    const double paid = TimeOf(R"("key":"Coin","value":)" + std::to_string(kSaved + kEarned));
    ASSERT_GT(paid, 0);
    // After the count-up (one step a frame) and its 0.4 s the room comes, no reload.
    const double room = TimeOf(R"("path":"Canvas/ChestPanel","on":true)");
    EXPECT_NEAR(room - paid, kEarned / 60.0 + 0.4 + 1.0 / 60, 0.05);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/LevelCompletePanel","on":false)"), room, 0.02);
    EXPECT_EQ(CountTraced(R"("ev":"scene")"), 1);

    Script(R"({"t": 9.0, "do": "click", "bind": "ChestPanel.ChooseChest", "arg": 0}
{"t": 9.7, "do": "click", "bind": "ChestPanel.ChooseChest", "arg": 4}
{"t": 10.4, "do": "click", "bind": "ChestPanel.ChooseChest", "arg": 8})");
    RunUntil(11.5);
    const double lastChoice = TimeOf(R"("path":"Canvas/ChestPanel/Chests/ChestBottomRight","operation")");
    ASSERT_GT(lastChoice, 0);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/ChestPanel/Keys","on":false)") - lastChoice, 1.0, 0.02);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/ChestPanel/NoThanksButton","on":true)") - lastChoice, 1.0, 0.02);

    Script(R"({"t": 12.0, "do": "click", "bind": "ChestPanel.NoThanks"})");
    RunUntil(13.0);
    auto lines = Lines(trace());
    int shown = 0, reloads = 0;
    double reloadedAt = -1, lastCredit = -1;
    for (const auto& l : lines) {
        if (IsAmount(l)) shown += std::stoi(l["value"].get<std::string>());
        if (l["ev"] == "pref" && l["key"] == "Coin") lastCredit = l["t"].get<double>();
        if (l["ev"] == "scene" && l["f"].get<int>() > 0) ++reloads, reloadedAt = l["t"].get<double>();
    }
    EXPECT_EQ(reloads, 1);
    EXPECT_NEAR(reloadedAt, 12.0 + 2.0 / 60, 0.02);
    EXPECT_NEAR(TimeOf(R"("key":"Key","value":0)"), reloadedAt, 1e-6);
    // The third prize was still on its way: it is paid all the same, once, as the room ends.
    EXPECT_NEAR(lastCredit, reloadedAt, 1e-6);
    EXPECT_EQ(Preferences::GetInt("Coin"), kSaved + kEarned + shown) << TraceText();
    EXPECT_EQ(CountTraced(R"("key":"Coin")"), 1 + 3);
    EXPECT_EQ(Preferences::GetInt("Level"), 3);
    EXPECT_EQ(Preferences::GetInt("Session"), 4);
    EXPECT_TRUE(Find("Canvas/HomePanel").activeSelf());
    EXPECT_FALSE(GameManager::Instance()->levelManager()->IsBonusLevel());
    EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();
}

// The bot on one data folder: six levels won, the third and the sixth
// bonus levels, each bonus payout followed by the room, played to its end.
TEST_F(ChestRoomFlow, TheBotWinsSixLevelsWithTwoChestRooms) {
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.levels = 6;
    o.assetsDir = test::GameAssetsDir();
    o.dataDir = data_->path() + "/six";
    o.seed = 1;
    o.traceFile = data_->path() + "/six.jsonl";
    ASSERT_EQ(HeadlessRunner(o).Run(), 0);
    std::istringstream in(test::ReadFile(o.traceFile));
    int won = 0, rooms = 0, chests = 0;
    bool paidOut = false;
    std::vector<int> roomsAfterWin;
    for (std::string line; std::getline(in, line);) {
        auto l = nlohmann::json::parse(line);
        const std::string text = l.value("text", "");
        if (text.starts_with("autoplay: level won")) ++won, paidOut = false;
        if (l["ev"] == "pref" && l["key"] == "Coin") paidOut = true;
        if (text.starts_with("autoplay: opened chest")) ++chests;
        if (l["ev"] == "active" && l["path"] == "Canvas/ChestPanel" && l["on"] == true) {
            ++rooms;
            roomsAfterWin.push_back(won);
            EXPECT_TRUE(paidOut) << "the room comes after the payout";
        }
    }
    EXPECT_EQ(won, 6);
    EXPECT_EQ(rooms, 2);
    EXPECT_EQ(roomsAfterWin, (std::vector<int>{3, 6}));
    EXPECT_GE(chests, 2 * 3);
    const std::string trace = test::ReadFile(o.traceFile);
    EXPECT_EQ(trace.find(R"("level":"error")"), std::string::npos);
}
