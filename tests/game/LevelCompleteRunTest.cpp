// A whole won level of the play scene, from the home panel's play button to
// the next load: the mountain breaks as digging leaves it, the player rides
// the dinosaur into every enemy, and the panel's continue button pays out.
#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelOutcome.h"
#include "game/monsters/Dino.h"
#include "game/monsters/Monster.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "tests/support/GameRun.h"

#include <string>

using namespace dt;

namespace {
// One frame at 60 per second, the unit of slack in the payout's timing.
constexpr double kFrame = 1.0 / 60.0;
const std::string kPanel = "Canvas/LevelCompletePanel";
const std::string kTotal = kPanel + "/TotalCoin/TotalCoinText";
}  // namespace

class LevelCompleteRun : public test::GameRun {};

TEST_F(LevelCompleteRun, AWonLevelIsSavedPaidAndFollowedByTheNextLevel) {
    StartGame();
    Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
    RunUntil(1.5);
    GameManager& gm = *GameManager::Instance();
    ASSERT_TRUE(FramesUntil([&] { return gm.CheckState(GameState::Play); }, 12.0)) << "play never began";

    LevelOutcome& mountain = *LevelOutcome::Instance();
    // Stands in for the digging: each of the four blocks is switched off and its pieces switched
    // on. The dinosaur must count as freed straight after, with no frame run in between.
    for (int i = 0; i < 4; ++i) {
        std::string block = "TestLevel/Mountain/Block" + std::to_string(i);
        Find(block).SetActive(false);
        Find(block + "Pieces").SetActive(true);
    }
    ASSERT_TRUE(mountain.DinoFreed());
    Dino& dino = *Dino::Current();
    ASSERT_TRUE(FramesUntil([&] { return dino.Driven(); }, 12.0)) << "the ride never began";
    ASSERT_TRUE(FramesUntil(
        [&] {
            // Chases the first enemy in the list that is not yet dying, skipping empty references.
            // The direction is worked out anew each frame from the dinosaur, which carries the
            // player by now; once no enemy is left the condition holds.
            for (const Ref<GameObject>& e : mountain.enemies)
                if (e && !e->GetComponent<Monster>()->animator->GetBool("die")) {
                    Steer(e->transform().position() - dino.transform().position());
                    return false;
                }
            return true;
        },
        40.0))
        << "the enemies got away";
    LetGo();
    // The checks below rest on this sum: the "+20" label, the 20 text steps and the saved total of
    // 20.
    ASSERT_EQ(Wallet::Instance()->LevelCoin(), 20);

    const std::string opened = R"("path":"Canvas/LevelCompletePanel","on":true)";
    ASSERT_TRUE(FramesUntil([&] { return Traced(opened); }, 5.0)) << "no level-complete panel";
    EXPECT_EQ(Preferences::GetInt("Level"), 2) << "the win is saved when the panel opens";
    EXPECT_EQ(Preferences::GetInt("LevelUp"), 1);
    EXPECT_EQ(Find(kTotal).GetComponent<Text>()->text(), "0");
    EXPECT_EQ(Find(kPanel + "/LevelCollectable/LevelCoinText").GetComponent<Text>()->text(), "+20");

    // The continue button is revealed about 1 s after the panel opens, so the click waits 1.2 s.
    const double press = TimeOf(opened) + 1.2;
    Script(R"({"t": )" + std::to_string(press) + R"(, "do": "click", "bind": "LevelCompletePanel.Earn"})");
    // The first scene line comes from the start, the second from the reload. The limit is a
    // duration from now, so this one runs out 4 s after the press.
    ASSERT_TRUE(FramesUntil([&] { return CountTraced(R"("ev":"scene")") == 2; }, press + 4.0 - Time::time()))
        << "no reload";
    // The payment is due 0.2 + 1.5 = 1.7 s after the press; three frames of slack allow up to
    // about 1.75 s.
    double paid = TimeOf(R"("key":"Coin","value":20)");
    EXPECT_GE(paid - press, 1.7 - 1e-3);
    EXPECT_LE(paid - press, 1.7 + 3 * kFrame + 1e-3);
    // 20 coins stay within the 25 steps of a count-up, so the total shows every number from 1 to
    // 20 without a jump first.
    EXPECT_EQ(CountTraced(R"("ev":"text","path":")" + kTotal + R"(")"), 20) << "a step for each coin";
    EXPECT_EQ(CountTraced(R"("ev":"haptic","type":"LightImpact")"), 12) << "a tap for each coin of the burst";
    EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();

    // The next load: the home panel again, the level-up taken, the coins kept.
    Frames(2);
    EXPECT_TRUE(Find("Canvas/HomePanel").activeInHierarchy());
    EXPECT_FALSE(Find(kPanel).activeInHierarchy());
    EXPECT_EQ(Preferences::GetInt("LevelUp"), 0);
    EXPECT_EQ(Preferences::GetInt("Coin"), 20);
    EXPECT_EQ(Wallet::Instance()->LevelCoin(), 0);
    // Asked for again, since the reference above was taken before the reload.
    EXPECT_NE(LevelOutcome::Instance(), nullptr) << "the next level is spawned";
}
