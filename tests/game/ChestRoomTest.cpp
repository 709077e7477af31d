// The chest room on its own, opened in the play scene as a bonus payout
// would open it, and played through scripted taps: where the Best prize
// goes, what a key buys, the three more keys, and how the room ends.
#include "game/economy/Chest.h"
#include "game/flow/ChestPanel.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "platform/anim/Animator.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/GameRun.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

using namespace dt;

namespace {
const std::string kRoom = "Canvas/ChestPanel";
constexpr int kChests = 9;
}  // namespace

class ChestRoom : public test::GameRun {
protected:
    // The play scene with coins in the wallet; the room opens at 0.5 s
    // (bestPrizeCount set before it starts, when given).
    ChestPanel& OpenRoom(int coins, uint64_t seed = 1, int bestPrizeCount = -1) {
        DestroyEngine();  // the last engine saves its preferences as it goes
        test::WriteFile(data_->path() + "/prefs.json", "{\"Coin\": " + std::to_string(coins) + "}");
        StartGame("Play", seed);
        RunUntil(0.2);
        ChestPanel& room = *Find(kRoom).GetComponent<ChestPanel>();
        if (bestPrizeCount >= 0) room.bestPrizeCount = bestPrizeCount;
        GameManager::Instance()->panelManager()->ChangeState(Panels::ChestPanel, true, 0.3f);
        RunUntil(0.6);
        return room;
    }
    // Scripted taps on chests, one line each: {time, chest}.
    void Tap(std::initializer_list<std::pair<double, int>> taps) {
        std::string lines;
        for (auto [t, chest] : taps)
            lines += R"({"t": )" + std::to_string(t) + R"(, "do": "click", "bind": "ChestPanel.ChooseChest", "arg": )" +
                     std::to_string(chest) + "}\n";
        Script(lines);
    }
    void Click(double t, const std::string& what) {
        Script(R"({"t": )" + std::to_string(t) + R"(, "do": "click", )" + what + "}");
    }
    // The amounts the opened prizes showed, from the trace.
    int AmountsShown() const {
        int sum = 0;
        for (const std::string& line : trace()) {
            auto j = nlohmann::json::parse(line);
            if (j["ev"] == "text" && j["path"].get<std::string>().ends_with("/Amount"))
                sum += std::stoi(j["value"].get<std::string>());
        }
        return sum;
    }
    // When the scene was loaded anew; -1 while it has not been.
    double ReloadedAt() const {
        for (const std::string& line : trace()) {
            auto j = nlohmann::json::parse(line);
            if (j["ev"] == "scene" && j["f"].get<int>() > 0) return j["t"].get<double>();
        }
        return -1.0;
    }
    int OpenedChests(const ChestPanel& room) const {
        int n = 0;
        for (const Ref<Chest>& c : room.chests) n += c->IsOpened();
        return n;
    }
};

TEST_F(ChestRoom, BestPrizesArePlacedAtRandomAmongTheChests) {
    struct Case {
        int bestPrizeCount, bests;
    } cases[] = {{1, 1}, {12, kChests}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bestPrizeCount);
        ChestPanel& room = OpenRoom(0, 1, c.bestPrizeCount);
        ASSERT_EQ(room.positions().size(), static_cast<size_t>(kChests));
        int bests = 0;
        for (int i = 0; i < kChests; ++i) {
            bests += room.positions()[static_cast<size_t>(i)];
            // Each chest holds the prize it was dealt, hidden until opened.
            const Prize* prize = room.chests[static_cast<size_t>(i)]->prize();
            ASSERT_NE(prize, nullptr);
            EXPECT_EQ(prize->prizeType == PrizeType::Best, room.positions()[static_cast<size_t>(i)] == 1);
            EXPECT_FALSE(prize->gameObject().activeSelf());
        }
        EXPECT_EQ(bests, c.bests);
    }
    // The one Best prize moves with the seed.
    std::set<int> places;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        ChestPanel& room = OpenRoom(0, seed);
        for (int i = 0; i < kChests; ++i)
            if (room.positions()[static_cast<size_t>(i)] == 1) places.insert(i);
    }
    EXPECT_GE(places.size(), 3u);
}

// A key opens one closed chest; an open chest costs nothing; a choice with
// no key left is refused.
TEST_F(ChestRoom, EachKeyOpensOneClosedChest) {
    ChestPanel& room = OpenRoom(0);
    Tap({{1.0, 2}, {1.7, 2}, {2.4, 5}});
    RunUntil(2.5);
    EXPECT_EQ(room.keyCount(), 1) << "the second tap on chest 2 spent nothing";
    EXPECT_EQ(CountTraced(R"("operation":"ChestPanel.ChooseChest")"), 3);
    EXPECT_TRUE(room.chests[2]->IsOpened());
    EXPECT_TRUE(room.chests[5]->IsOpened());
    // Keys are spent from the last icon towards the first.
    EXPECT_EQ(room.keys[2]->GetComponent<Animator>()->GetInteger("state"), 1);
    EXPECT_EQ(room.keys[1]->GetComponent<Animator>()->GetInteger("state"), 1);
    EXPECT_EQ(room.keys[0]->GetComponent<Animator>()->GetInteger("state"), 0);

    Tap({{3.1, 7}});
    RunUntil(3.2);
    ASSERT_EQ(room.keyCount(), 0);
    // A tap that reaches the room in the frame before its buttons switch off.
    room.ChooseChest(0);
    EXPECT_EQ(room.keyCount(), 0);
    EXPECT_FALSE(room.chests[0]->IsOpened());
    EXPECT_EQ(OpenedChests(room), 3);
}

// Out of keys: the keys fade over 0.5 s, a second after the last choice
// they hide and the two buttons show; the chests stay shut.
TEST_F(ChestRoom, RunningOutOfKeysOffersMoreOrNoThanks) {
    ChestPanel& room = OpenRoom(0);
    Tap({{1.0, 0}, {1.6, 1}, {2.2, 2}});
    RunUntil(2.3);
    const double chosen = TimeOf(R"("path":"Canvas/ChestPanel/Chests/ChestTopRight","operation")");
    ASSERT_GT(chosen, 2.2);
    const CanvasGroup& keys = *room.keysContainer->GetComponent<CanvasGroup>();
    RunUntil(chosen + 0.25);
    EXPECT_NEAR(keys.alpha, 0.5f, 0.05f);
    RunUntil(chosen + 0.55);
    EXPECT_EQ(keys.alpha, 0.0f);
    EXPECT_TRUE(room.keysContainer->activeSelf());
    RunUntil(chosen + 1.05);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/ChestPanel/Keys","on":false)"), chosen + 1.0, 0.02);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/ChestPanel/AdditionalKeyButton","on":true)"), chosen + 1.0, 0.02);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/ChestPanel/NoThanksButton","on":true)"), chosen + 1.0, 0.02);
    for (const Ref<Chest>& chest : room.chests) EXPECT_FALSE(chest->GetComponent<Button>()->interactable);
    EXPECT_FALSE(room.additionalKeyButton->GetComponent<Button>()->interactable) << "an empty wallet buys nothing";
}

// Three more keys cost keyPrice, taken from the wallet in one saved change;
// a wallet that holds less cannot press the button.
TEST_F(ChestRoom, ThreeMoreKeysCostTheirPrice) {
    struct Case {
        int coins;
        bool bought;
    } cases[] = {{400, true}, {0, false}};  // what three prizes pay stays below the price
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        ChestPanel& room = OpenRoom(c.coins);
        ASSERT_EQ(room.keyPrice, 150);
        Tap({{1.0, 0}, {1.6, 1}, {2.2, 2}});
        RunUntil(3.5);
        ASSERT_TRUE(room.additionalKeyButton->activeSelf());
        Click(4.0, R"("path": "Canvas/ChestPanel/AdditionalKeyButton")");
        RunUntil(3.98);  // the first prize has been credited, the second is not yet
        const int before = Preferences::GetInt("Coin");
        const int coinWrites = CountTraced(R"("key":"Coin")");
        RunUntil(4.1);
        if (c.bought) {
            EXPECT_EQ(Preferences::GetInt("Coin"), before - room.keyPrice);
            EXPECT_EQ(CountTraced(R"("key":"Coin")"), coinWrites + 1);
            EXPECT_EQ(room.keyCount(), 3);
            EXPECT_FALSE(room.additionalKeyButton->activeSelf());
            EXPECT_FALSE(room.noThanksButton->activeSelf());
            EXPECT_TRUE(room.keysContainer->activeSelf());
            for (const Ref<Chest>& chest : room.chests) EXPECT_TRUE(chest->GetComponent<Button>()->interactable);
            for (const Ref<GameObject>& key : room.keys) {
                EXPECT_EQ(key->GetComponent<Animator>()->GetInteger("state"), 0);
                EXPECT_EQ(key->transform().GetChild(0)->localScale(), Vec3(1.0f));
            }
            RunUntil(4.7);
            EXPECT_EQ(room.keysContainer->GetComponent<CanvasGroup>()->alpha, 1.0f);
        } else {
            EXPECT_FALSE(room.additionalKeyButton->GetComponent<Button>()->interactable);
            EXPECT_EQ(Preferences::GetInt("Coin"), before);
            EXPECT_EQ(room.keyCount(), 0);
            EXPECT_TRUE(room.additionalKeyButton->activeSelf());
        }
    }
}

// No thanks ends the room on the next frame; a prize shown and not yet
// credited is paid first, once.
TEST_F(ChestRoom, NoThanksReplaysAfterPayingWhatWasShown) {
    OpenRoom(0);
    Tap({{1.0, 3}, {1.6, 4}, {2.2, 5}});
    Click(3.4, R"("bind": "ChestPanel.NoThanks")");
    RunUntil(3.6);
    const double pressed = TimeOf(R"("operation":"ChestPanel.NoThanks")");
    ASSERT_GT(pressed, 0);
    EXPECT_NEAR(TimeOf(R"("key":"Key","value":0)"), pressed + 1.0 / 60, 0.002);
    EXPECT_NEAR(ReloadedAt(), pressed + 1.0 / 60, 0.002);
    EXPECT_EQ(Preferences::GetInt("Coin"), AmountsShown()) << TraceText();
    EXPECT_GT(AmountsShown(), 0);
}

// With every chest open the room ends by itself 2.5 s after the last tap,
// the last prize paid although its coins were still flying.
TEST_F(ChestRoom, TheLastChestEndsTheRoom) {
    ChestPanel& room = OpenRoom(1000);
    Tap({{1.0, 0}, {1.6, 1}, {2.2, 2}});
    Click(3.5, R"("bind": "ChestPanel.BuyKeys")");
    Tap({{4.0, 3}, {4.6, 4}, {5.2, 5}});
    Click(6.5, R"("bind": "ChestPanel.BuyKeys")");
    Tap({{7.0, 6}, {7.6, 7}, {8.2, 8}});
    RunUntil(8.3);
    EXPECT_TRUE(room.AllChestsUnlocked());
    RunUntil(11.0);
    const double last = TimeOf(R"("path":"Canvas/ChestPanel/Chests/ChestBottomRight","operation")");
    ASSERT_GT(last, 0);
    EXPECT_NEAR(ReloadedAt(), last + 2.5, 0.02);
    EXPECT_NEAR(TimeOf(R"("key":"Key","value":0)"), last + 2.5, 0.02);
    EXPECT_EQ(Preferences::GetInt("Coin"), 1000 - 2 * 150 + AmountsShown());
    // Two purchases and nine credits, the Best one included.
    EXPECT_EQ(CountTraced(R"("key":"Coin")"), 2 + kChests);
}
