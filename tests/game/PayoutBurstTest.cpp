// The flying-coin burst: how many coins a spreader makes, when they land and
// go, how they move on long frames, and the pulse and tap of each landing.
#include "game/economy/CoinBurst.h"
#include "game/economy/FlyingCoin.h"
#include "game/feel/HapticFeedback.h"
#include "game/flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "tests/services/TraceLines.h"
#include "tests/support/TestEngine.h"

#include <set>

using namespace dt;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

class PayoutBurst : public test::EngineTest {
protected:
    struct Setup {
        int spawnCount = 10;
        int spreadRange = 200;
        float startSize = 1.0f;
    };

    // A spreader and a rotated target with the payout's pulse, apart from each
    // other, and the haptic service on a game manager.
    CoinBurst& Build(const Setup& s) {
        MakeEngine(test::GameAssetsDir());
        Scene& scene = engine_->NewEmptyScene("Payout");
        GameObject* manager = scene.CreateObject("Manager");
        manager->AddComponent<HapticFeedback>();
        manager->AddComponent<GameManager>();

        target_ = scene.CreateObject("Target");
        target_->transform().SetPosition({500, 1500, 0});
        target_->transform().SetEulerAngles({0, 0, 30});
        auto* animator = target_->AddComponent<Animator>();
        std::string error;
        animator->controller = Assets::Load<AnimatorController>("anim/payout/CollectableScale.controller.json", error);
        EXPECT_TRUE(animator->controller) << error;

        GameObject* spreaderObject = scene.CreateObject("Spreader");
        spreaderObject->transform().SetPosition({300, 700, 0});
        auto* spreader = spreaderObject->AddComponent<CoinBurst>();
        spreader->coinTemplate = Assets::LoadTemplate("templates/payout/FlyingCoin.json", error);
        EXPECT_TRUE(spreader->coinTemplate) << error;
        spreader->target = target_;
        spreader->spreadRangeX = spreader->spreadRangeY = s.spreadRange;
        spreader->startSize = s.startSize;
        spreader->spawnCount = s.spawnCount;
        scene.FinishConstruction(scene.Roots());
        Frames(1);
        return *spreader;
    }

    std::vector<FlyingCoin*> Coins() const {
        std::vector<FlyingCoin*> coins;
        for (auto& o : engine_->activeScene()->objects())
            if (auto* c = o->GetComponent<FlyingCoin>()) coins.push_back(c);
        return coins;
    }

    Animator& TargetAnimator() const { return *target_->GetComponent<Animator>(); }
    // The target's pulse began in this frame (a landing played it again).
    bool PulseStartedThisFrame() const {
        const Animator& a = TargetAnimator();
        return a.GetCurrentStateName() == "CollectableScale" && a.GetCurrentNormalizedTime() * 0.2f <= kFrame + 1e-4f;
    }

    GameObject* target_ = nullptr;
};

TEST_F(PayoutBurst, SpawnMakesOneCoinMoreThanSpawnCount) {
    struct Case {
        int spawnCount, coins;
    } cases[] = {{-1, 0}, {0, 1}, {10, 11}};
    for (const Case& c : cases) {
        CoinBurst& spreader = Build({.spawnCount = c.spawnCount});
        spreader.Spawn();
        Frames(1);
        EXPECT_EQ(Coins().size(), static_cast<size_t>(c.coins)) << "spawnCount " << c.spawnCount;
        for (FlyingCoin* coin : Coins()) EXPECT_EQ(coin->transform().parent(), &spreader.transform());
    }
}

TEST_F(PayoutBurst, SpreaderDrawsItsPaceWhenItWakes) {
    MakeEngine(test::GameAssetsDir());
    Scene& scene = engine_->NewEmptyScene("Payout");
    std::set<int> speeds, spreadSpeeds;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = scene.CreateObject("Spreader");
        auto* s = o->AddComponent<CoinBurst>();
        scene.FinishConstruction(*o);
        speeds.insert(s->speed());
        spreadSpeeds.insert(s->spreadSpeed());
    }
    EXPECT_EQ(speeds, (std::set<int>{8, 9}));
    EXPECT_EQ(spreadSpeeds, (std::set<int>{2, 3}));
}

// Each coin lands 1.6 to 2.0 s after it started (up to a frame late per
// wait), with one light tap, the target's pulse restarting in that frame, and
// is gone at 2.5 s, shrunk to just below zero.
TEST_F(PayoutBurst, EachCoinLandsOnceWithAPulseAndATapAndIsGoneAt2_5Seconds) {
    test::TraceLines trace;
    CoinBurst& spreader = Build({.spawnCount = 10});
    spreader.Spawn();
    Frames(1);  // the coins start
    const double start = Time::time();
    ASSERT_EQ(Coins().size(), 11u);

    int taps = 0;
    std::set<uint64_t> tapFrames, pulseFrames;
    while (Time::time() + kFrame < start + 2.5 - 1e-4) {
        trace.Clear();
        Frames(1);
        for (auto& h : trace.Of("haptic")) {
            EXPECT_EQ(h["type"], "LightImpact");
            double age = Time::time() - start;
            EXPECT_GE(age, 1.6 - 1e-4);
            EXPECT_LE(age, 2.0 + 2 * kFrame + 1e-4);
            ++taps;
            tapFrames.insert(Time::frameCount());
        }
        if (PulseStartedThisFrame()) pulseFrames.insert(Time::frameCount());
        ASSERT_EQ(Coins().size(), 11u) << "a coin went before 2.5 s";
    }
    EXPECT_EQ(taps, 11);
    EXPECT_EQ(pulseFrames, tapFrames);
    for (FlyingCoin* coin : Coins()) {
        EXPECT_FALSE(coin->spreading());
        EXPECT_EQ(coin->transform().parent(), &target_->transform());
        EXPECT_LT(coin->transform().localScale().x, 0.0f);
        EXPECT_GE(coin->transform().localScale().x, -kFrame - 1e-4f);
    }
    Frames(1);
    EXPECT_TRUE(Coins().empty());
}

// A frame longer than 1 / speed (or 1 / spreadSpeed) puts the coin straight
// onto its goal instead of overshooting it; half a second is longer than
// either pace a spreader draws.
TEST_F(PayoutBurst, LongFramesMoveTheCoinExactlyOntoItsGoal) {
    CoinBurst& spreader = Build({.spawnCount = 0, .spreadRange = 80});
    spreader.Spawn();
    engine_->Tick(0.5f);  // the coin starts and spreads in one long frame
    ASSERT_EQ(Coins().size(), 1u);
    FlyingCoin& coin = *Coins()[0];
    Transform& t = coin.transform();
    EXPECT_TRUE(coin.spreading());
    EXPECT_NEAR(glm::length(t.localPosition() - coin.spreadPoint()), 0.0f, 1e-3f);
    EXPECT_NE(coin.spreadPoint(), Vec3(0.0f)) << "the burst point itself; the case shows nothing";

    while (coin.spreading()) Frames(1);
    float scale = t.localScale().x;
    engine_->Tick(0.5f);
    ASSERT_FALSE(Coins().empty()) << "landed or gone too early";
    EXPECT_EQ(t.localPosition(), Vec3(0.0f));
    EXPECT_NEAR(glm::length(t.position() - target_->transform().position()), 0.0f, 1e-3f);
    EXPECT_NEAR(math::Angle(t.rotation(), target_->transform().rotation()), 0.0f, 0.1f);
    EXPECT_NEAR(t.localScale().x, scale - 0.5f, 1e-5f);
}

// With no reach the burst offsets are 0: the coin waits at the burst point.
TEST_F(PayoutBurst, NoReachKeepsTheCoinAtTheBurstPointUntilItFlies) {
    CoinBurst& spreader = Build({.spawnCount = 0, .spreadRange = 0});
    spreader.Spawn();
    Frames(1);
    FlyingCoin& coin = *Coins()[0];
    while (coin.spreading()) {
        EXPECT_NEAR(glm::length(coin.transform().position() - spreader.transform().position()), 0.0f, 1e-3f);
        Frames(1);
    }
}

TEST_F(PayoutBurst, ASpreaderWithoutAFlyingCoinIsBadData) {
    MakeEngine(test::GameAssetsDir());
    struct Case {
        const char* coinTemplate;
        const char* error;  // empty: none
    } cases[] = {
        {R"("templates/payout/FlyingCoin.json")", ""},
        {"null", "/objects/0/components/0/coinTemplate: needs the flying coin's template"},
        {R"("templates/effects/Confetti.json")", "\"templates/effects/Confetti.json\" carries no FlyingCoin"},
    };
    for (const Case& c : cases) {
        std::vector<DataError> errors;
        SceneLoader::BuildScene("Bad", "scenes/Bad.json",
                                std::string(R"({"objects": [{"name": "Spreader", "components": [)") +
                                    R"({"type": "CoinBurst", "coinTemplate": )" + c.coinTemplate + "}]}]}",
                                errors);
        std::string text;
        for (const DataError& e : errors) text += e.Text() + "\n";
        if (*c.error)
            EXPECT_NE(text.find(c.error), std::string::npos) << text;
        else
            EXPECT_EQ(text, "");
    }
}
