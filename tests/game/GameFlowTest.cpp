// The flow of a level from the home panel: panels, states, reports, reloads.
#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/PanelManager.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelOutcome.h"
#include "platform/services/PreferenceStore.h"
#include "tests/support/GameRun.h"

using namespace dt;

// Runs the whole game from its start and checks the flow around a level through the trace and the
// live managers. Most tests start the game, let a few frames pass, give one command and run on to
// a later moment. Replay loads the scene anew, so objects held from before are gone and have to be
// fetched again through Instance. What must outlive a reload, such as the coin total, is compared
// across it.
class GameFlow : public test::GameRun {};

TEST_F(GameFlow, HomePanelRevealsThenPlayBringsUpTheHud) {
    StartGame();
    Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
    RunUntil(2.5);
    EXPECT_EQ(TimeOf(R"("path":"Canvas/HomePanel","on":true)"), 0.0);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/HomePanel/Title","on":true)"), 0.4, 1e-6);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/HomePanel/PlayButton","on":true)"), 0.8, 1e-6);
    double pressed = 1.0;
    // The tolerance of 0.02 s leaves room for one frame, about 0.017 s.
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/HomePanel","on":false)"), pressed + 1.0, 0.02);
    EXPECT_NEAR(TimeOf(R"("path":"Canvas/HUDPanel","on":true)"), pressed + 1.0, 0.02);
    EXPECT_TRUE(PlayState::PlayPressed());
    EXPECT_EQ(CountTraced(R"("kind":"gameplay_started")"), 1);
    EXPECT_EQ(CountTraced(R"("kind":"level_started","level":"1")"), 1) << TraceText();
    EXPECT_FALSE(Traced(R"("ev":"log","level":"error")")) << TraceText();
}

TEST_F(GameFlow, GameplayStartedIsReportedOncePerRunOfTheApp) {
    StartGame("Play", 1, 0.0f);
    RunUntil(0.5);
    // The second load writes a second scene line, but the report must not be repeated with it.
    GameManager::Instance()->Replay();
    RunUntil(1.0);
    EXPECT_EQ(CountTraced(R"("ev":"scene","name":"Play")"), 2);
    EXPECT_EQ(CountTraced(R"("kind":"gameplay_started")"), 1);
}

TEST_F(GameFlow, SetStateStoresAndReplayReloads) {
    StartGame();
    RunUntil(0.1);
    GameManager* gm = GameManager::Instance();
    gm->SetState(GameState::GameOver);
    EXPECT_FALSE(gm->CheckState(GameState::Play));
    EXPECT_TRUE(gm->CheckState(GameState::GameOver));
    gm->SetState(GameState::Replay);
    EXPECT_TRUE(gm->CheckState(GameState::GameOver)) << "Replay is a command, never stored";
    // A handle rather than the pointer, because the reload destroys this manager and a plain
    // pointer could not show that.
    Ref<GameManager> old = gm;
    RunUntil(0.2);
    EXPECT_FALSE(old) << "the whole scene was loaded anew";
    EXPECT_TRUE(GameManager::Instance()->CheckState(GameState::Start));
    EXPECT_EQ(CountTraced(R"("ev":"scene","name":"Play")"), 2);
    EXPECT_TRUE(Traced(R"("ev":"state","value":"GameOver")"));
}

TEST_F(GameFlow, PanelChangesAreDeferredAndEachRequestTakesEffect) {
    StartGame();
    RunUntil(0.1);
    PanelManager& pm = *GameManager::Instance()->panelManager();
    GameObject& home = *pm.homePanel;
    pm.ChangeState(Panels::HomePanel, false, 0);
    EXPECT_TRUE(home.activeSelf()) << "not during the calling frame";
    // Even a delay of 0 waits for the next frame, so one frame is run before looking again.
    RunUntil(0.1 + 1 / 60.0);
    EXPECT_FALSE(home.activeSelf());

    // Both requests are made at about 0.12 s, so they fall due near 0.32 and 0.62 s. At 0.4 the
    // panel is up, and at 0.7 it is down again.
    pm.ChangeState(Panels::GameOverPanel, true, 0.2f);
    pm.ChangeState(Panels::GameOverPanel, false, 0.5f);  // the later deadline wins
    pm.ChangeState(static_cast<Panels>(7), true, 0);       // no such panel: nothing
    RunUntil(0.4);
    EXPECT_TRUE(pm.gameOverPanel->activeSelf());
    RunUntil(0.7);
    EXPECT_FALSE(pm.gameOverPanel->activeSelf());
}

TEST_F(GameFlow, CoinWalletStepsAndEvent) {
    StartGame();
    RunUntil(0.1);
    // Static, so that the lambda needs no capture and can turn into a plain function pointer. A
    // static keeps its value, hence the separate reset.
    static int raised = 0;
    raised = 0;
    auto count = [] { ++raised; };
    Wallet::Changed.Add(+count);
    Wallet& wallet = *Wallet::Instance();
    EXPECT_EQ(wallet.GetTotalCoin(), 0);
    // With both flags false the event is still raised, but neither count moves.
    wallet.UpdateCoin(5, false, false);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(wallet.LevelCoin(), 0);
    EXPECT_EQ(wallet.GetTotalCoin(), 0);
    wallet.UpdateCoin(3, true, true);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(wallet.LevelCoin(), 3);
    EXPECT_EQ(wallet.GetTotalCoin(), 3);
    // The first flag adds to the level's count and the second to the total: 3 + 4 makes 7 here,
    // while the total stays at 3.
    wallet.UpdateCoin(4, true, false);
    EXPECT_EQ(wallet.LevelCoin(), 7);
    EXPECT_EQ(wallet.GetTotalCoin(), 3);
    // The event is static and outlives this test, so the callback is taken off again. The plus
    // sign gives the same function pointer as in Add.
    Wallet::Changed.Remove(+count);
    GameManager::Instance()->Replay();
    RunUntil(0.2);
    // The level's count starts again with the new scene, while the total of 3 is kept.
    EXPECT_EQ(Wallet::Instance()->LevelCoin(), 0);
    EXPECT_EQ(Wallet::Instance()->GetTotalCoin(), 3);
}

TEST_F(GameFlow, MountainStateIsFoundAnewAfterAReload) {
    StartGame();
    RunUntil(0.1);
    // Handles, not addresses: the new record may live where the old one did.
    Ref<LevelOutcome> first = LevelOutcome::Instance();
    ASSERT_TRUE(first);
    // Asking twice within one scene must give the same object, or the difference after the reload
    // would prove nothing.
    EXPECT_EQ(Ref<LevelOutcome>(LevelOutcome::Instance()), first);
    GameManager::Instance()->Replay();
    RunUntil(0.2);
    Ref<LevelOutcome> second = LevelOutcome::Instance();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
}

TEST_F(GameFlow, AWonLevelRaisesTheHomePanelAtTheNextLoad) {
    StartGame();
    RunUntil(0.1);
    GameManager::Instance()->levelManager()->SaveLevel();
    GameManager::Instance()->Replay();
    RunUntil(0.2);
    EXPECT_EQ(Preferences::GetInt("LevelUp"), 0);
    // The trace shows that a 0 was really written, which the value alone would not prove.
    EXPECT_TRUE(Traced(R"("key":"LevelUp","value":0)"));
    EXPECT_TRUE(GameManager::Instance()->CheckState(GameState::Start));
}
