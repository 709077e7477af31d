// The level-complete panel of the play scene: what opening it records and
// shows, and the payout its continue button starts, down to the reload into
// the next level.
#include "game/economy/Wallet.h"
#include "game/economy/FlyingCoin.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/services/TraceLines.h"
#include "tests/support/TestEngine.h"

#include <climits>
#include <vector>

using namespace dt;

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWallet = 100;  // the saved total before the level
const std::string kPanel = "Canvas/LevelCompletePanel";
const std::string kTotal = kPanel + "/TotalCoin/TotalCoinText";
const std::string kButton = kPanel + "/ReplayButton";
}  // namespace

class LevelComplete : public test::EngineTest {
protected:
    // The play scene as a won regular level leaves it: HUD and home panel
    // off, the coins earned in the wallet, the panel requested on. Each run
    // starts in the first session, so that no run plays a bonus level.
    void OpenPanel(int levelCoin, int multiplier = 1) {
        MakeEngine(test::GameAssetsDir());
        Preferences::SetInt("Coin", kWallet);
        Preferences::SetInt("Session", 1);
        ASSERT_TRUE(engine_->scenes().LoadSceneNow("Play"));
        Frames(1);
        GameManager* gm = GameManager::Instance();
        ASSERT_TRUE(gm);
        Wallet::Instance()->UpdateCoin(levelCoin, true, false);
        Wallet::Instance()->SetMultiplier(multiplier);
        gm->panelManager()->ChangeState(Panels::HomePanel, false, 0);
        gm->panelManager()->ChangeState(Panels::LevelCompletePanel, true, 0);
        Frames(1);
        ASSERT_TRUE(Find(kPanel)->activeInHierarchy());
    }

    GameObject* Find(const std::string& path) const { return engine_->activeScene()->FindByPath(path); }
    std::string TextOf(const std::string& path) const { return Find(path)->GetComponent<Text>()->text(); }

    // A tap on the middle of an object: down in one frame, up in the next.
    void Tap(const std::string& path) {
        Vec2 p;
        ASSERT_TRUE(UiSystem::Current()->ScreenCenter(*Find(path), p)) << path;
        Input::Current().QueueDown(0, p);
        Input::Current().QueueUp(0, p, 1);
    }

    // Runs frames until the scene reloads (at most seconds).
    void RunUntilReload(const test::TraceLines& trace, double seconds) {
        for (int i = 0; i < seconds * 60 && trace.Of("scene").empty(); ++i) Frames(1);
        ASSERT_EQ(trace.Of("scene").size(), 1u) << "no reload";
    }

    static std::vector<nlohmann::json> Where(const std::vector<nlohmann::json>& lines, const char* key,
                                             const std::string& value) {
        std::vector<nlohmann::json> found;
        for (auto& l : lines)
            if (l[key] == value) found.push_back(l);
        return found;
    }
};

TEST_F(LevelComplete, OpeningRecordsTheWinAndRevealsThePanelPartByPart) {
    test::TraceLines trace;
    OpenPanel(12, 2);
    EXPECT_EQ(TextOf(kTotal), std::to_string(kWallet));
    EXPECT_EQ(TextOf(kPanel + "/LevelCollectable/LevelCoinText"), "+12") << "the multiplier shows only in the payout";
    EXPECT_EQ(Preferences::GetInt("Level"), 2);
    EXPECT_EQ(Preferences::GetInt("Session"), 2);
    EXPECT_EQ(Preferences::GetInt("LevelUp"), 1);
    EXPECT_EQ(Where(trace.Of("report"), "kind", "level_completed").size(), 1u);

    Seconds(1.2);
    auto shownAt = [&](const std::string& path) {
        for (auto& l : Where(trace.Of("active"), "path", path))
            if (l["on"] == true) return l["t"].get<double>();
        return -1.0;
    };
    double opened = shownAt(kPanel);
    ASSERT_GE(opened, 0);
    EXPECT_NEAR(shownAt(kPanel + "/LevelCompleteText") - opened, kFrame, 1e-3);
    EXPECT_NEAR(shownAt(kPanel + "/LevelCollectable") - opened, 0.5, kFrame + 1e-3);
    EXPECT_NEAR(shownAt(kButton) - opened, 1.0, kFrame + 1e-3);
    EXPECT_EQ(Preferences::GetInt("Coin"), kWallet) << "nothing is paid before the press";
}

// The press pays levelCoin × multiplier 0.2 + 1.5 s later; the total counts
// up at most 25 steps, one a frame, and 0.4 s after the last the scene
// reloads into the next level on the home panel.
TEST_F(LevelComplete, ContinuePaysTheCoinsWithACountUpAndReloads) {
    struct Case {
        int levelCoin, multiplier;
        std::vector<int> shown;  // the total's texts after the press, above kWallet
    };
    auto steps = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i <= to; ++i) v.push_back(i);
        return v;
    };
    auto jumpThenSteps = [&](int jump, int to) {
        std::vector<int> v = steps(jump + 1, to);
        v.insert(v.begin(), jump);
        return v;
    };
    const Case cases[] = {
        {0, 1, {}},
        {10, 1, steps(1, 10)},
        {24, 1, steps(1, 24)},
        {25, 1, steps(1, 25)},
        {40, 1, jumpThenSteps(15, 40)},
        {20, 2, jumpThenSteps(15, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("levelCoin " + std::to_string(c.levelCoin) + " × " + std::to_string(c.multiplier));
        OpenPanel(c.levelCoin, c.multiplier);
        Seconds(1.1);
        test::TraceLines trace;
        Tap(kButton);
        RunUntilReload(trace, 4.0);

        auto clicks = trace.Of("click");
        ASSERT_EQ(clicks.size(), 1u);
        double pressed = clicks[0]["t"];
        double reloaded = trace.Of("scene")[0]["t"];
        auto paid = Where(trace.Of("pref"), "key", "Coin");
        std::vector<int> shown;
        std::vector<double> shownAt;
        for (auto& l : Where(trace.Of("text"), "path", kTotal)) {
            shown.push_back(std::stoi(l["value"].get<std::string>()) - kWallet);
            shownAt.push_back(l["t"]);
        }
        EXPECT_EQ(shown, c.shown);
        int coin = c.levelCoin * c.multiplier;
        if (coin == 0) {
            EXPECT_TRUE(paid.empty());
            EXPECT_NEAR(reloaded, pressed, 1e-6) << "nothing earned: the reload comes at once";
            EXPECT_TRUE(trace.Of("haptic").empty());
        } else {
            ASSERT_EQ(paid.size(), 1u);
            EXPECT_EQ(paid[0]["value"], kWallet + coin);
            double payAt = paid[0]["t"];
            EXPECT_GE(payAt - pressed, 1.7 - 1e-3);
            EXPECT_LE(payAt - pressed, 1.7 + 2 * kFrame + 1e-3);
            EXPECT_NEAR(shownAt.front(), payAt, 1e-6);
            for (size_t i = 1; i < shownAt.size(); ++i)
                EXPECT_LE(shownAt[i] - shownAt[i - 1], kFrame + 1e-3) << "a step a frame";
            EXPECT_GE(reloaded - shownAt.back(), 0.4 - 1e-3);
            EXPECT_LE(reloaded - shownAt.back(), 0.4 + kFrame + 1e-3);
            // A full count-up outlasts the burst; a short one may reload while the last coins fly.
            if (c.shown.size() >= 25)
                EXPECT_EQ(trace.Of("haptic").size(), 12u) << "every coin of the burst lands before the reload";
            else
                EXPECT_LE(trace.Of("haptic").size(), 12u);
        }

        Frames(2);
        EXPECT_EQ(Preferences::GetInt("Coin"), kWallet + coin);
        EXPECT_EQ(Preferences::GetInt("LevelUp"), 0) << "the next load took the level-up";
        EXPECT_TRUE(Find("Canvas/HomePanel")->activeInHierarchy());
        EXPECT_FALSE(Find(kPanel)->activeInHierarchy());
    }
}

// The first press turns the button off: a second one pays nothing more.
// The coins of the one burst land on the panel's coin counter.
TEST_F(LevelComplete, ASecondPressDoesNothingAndTheCoinsLandOnTheCounter) {
    OpenPanel(40);
    Seconds(1.1);
    test::TraceLines trace;
    Tap(kButton);
    Seconds(0.1);
    Tap(kButton);
    const Vec3 counter = Find(kPanel + "/TotalCoin/CoinIcon")->transform().position();
    size_t taps = 0;
    for (int i = 0; i < 3 * 60 && taps < 12; ++i) {
        Frames(1);
        taps = trace.Of("haptic").size();
    }
    ASSERT_EQ(taps, 12u);
    int coins = 0;
    for (auto& o : engine_->activeScene()->objects())
        if (o->GetComponent<FlyingCoin>()) {
            ++coins;
            EXPECT_LT(glm::length(o->transform().position() - counter), 3.0f) << o->Path();
        }
    EXPECT_EQ(coins, 12);
    RunUntilReload(trace, 2.0);
    EXPECT_EQ(trace.Of("click").size(), 1u);
    EXPECT_EQ(Where(trace.Of("pref"), "key", "Coin").size(), 1u);
    EXPECT_EQ(Preferences::GetInt("Coin"), kWallet + 40);
}

// The app ends on the panel, before, during or after the payout: the next
// start pays what was still owed, and no start after it pays again.
TEST_F(LevelComplete, CoinsOwedWhenTheAppEndsArePaidOnceAtTheNextStart) {
    struct Case {
        const char* when;
        bool press;
        double secondsAfter;  // from the press (or from the panel's opening)
    };
    const Case cases[] = {
        {"before continue", false, 1.1},
        {"while the coins fly", true, 1.0},
        {"while the total counts up", true, 1.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        OpenPanel(12, 2);
        Seconds(1.1);
        if (c.press) Tap(kButton);
        Seconds(c.secondsAfter);
        for (int start = 0; start < 2; ++start) {
            MakeEngine(test::GameAssetsDir());  // the old engine goes without a continue
            ASSERT_TRUE(engine_->scenes().LoadSceneNow("Play"));
            Frames(1);
            EXPECT_EQ(Preferences::GetInt("Coin"), kWallet + 24) << "start " << start;
            EXPECT_FALSE(Preferences::HasKey("PendingCoins"));
        }
    }
}

// The total never wraps past the largest value, and a negative total on disk
// is corrupt: it counts as nothing.
TEST_F(LevelComplete, APaymentKeepsTheTotalBetweenZeroAndTheLargestValue) {
    struct Case {
        int saved;
        int paid;
    } cases[] = {{INT_MAX - 5, INT_MAX}, {INT_MAX, INT_MAX}, {-40, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        MakeEngine(test::GameAssetsDir());
        Preferences::SetInt("Coin", c.saved);
        Preferences::SetInt("PendingCoins", 24);
        DestroyEngine();
        MakeEngine(test::GameAssetsDir());
        ASSERT_TRUE(engine_->scenes().LoadSceneNow("Play"));
        Frames(1);
        EXPECT_EQ(Preferences::GetInt("Coin"), c.paid);
    }
}
