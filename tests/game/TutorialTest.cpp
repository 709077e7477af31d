// Level 1's tutorial, played through the runner: its tips stand in for the
// HUD's hints, one at a time: the dig tip when play begins, the wall tip
// while cubes are carried (the wall shot at the first three), none once the
// load is laid, the ride tip at the rescue, none once the level is won. The shot gives the screen back to whatever view the
// game is in when it ends, and never holds the screen against the rescue's
// views.
#include "game/flow/GameManager.h"
#include "game/flow/TutorialTips.h"
#include "game/levels/LevelOutcome.h"
#include "game/player/Player.h"
#include "platform/render/CameraDirector.h"
#include "tests/support/GameRun.h"

#include <string>

using namespace dt;

class Tutorial : public test::GameRun {
protected:
    void StartLevelOne() { StartGame("Play", 1, 0.0f, {"levels/Level1.json"}); }
    // From the home panel's play button to the first frame of play.
    void PressPlayAndWait() {
        Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
        ASSERT_TRUE(FramesUntil([] { return PlayState::Is(GameState::Play); }, 15.0)) << "play never began";
    }
    bool On(const std::string& tip) const { return Find("Level1/Tips/Canvas/" + tip).activeSelf(); }
    void ExpectTips(bool dig, bool wall, bool ride) const {
        EXPECT_EQ(On("DigTip"), dig);
        EXPECT_EQ(On("WallTip"), wall);
        EXPECT_EQ(On("RideTip"), ride);
    }
    VirtualCamera* LiveView() const { return Find("Camera").GetComponent<CameraDirector>()->liveCamera(); }
    VirtualCamera* View(const std::string& path) const { return Find(path).GetComponent<VirtualCamera>(); }
    GameObject& WallShot() const { return *TutorialTips::Current()->tipCamera; }
    static void FreeTheDinosaur() {
        for (LevelOutcome& outcome = *LevelOutcome::Instance(); outcome.PiecesLeft() > 0;) outcome.CountPiece();
    }
};

TEST_F(Tutorial, LevelOneTeachesDiggingTheWallAndTheRideUntilTheWin) {
    StartLevelOne();
    PressPlayAndWait();
    Frame();
    ExpectTips(true, false, false);
    EXPECT_FALSE(Find("Canvas/HUDPanel/RunHint").activeSelf()) << "the HUD's own hints give way";
    EXPECT_FALSE(Find("Canvas/HUDPanel/WallHint").activeSelf());

    // Run right to the nearest block and let go: the character digs it and carries its cubes.
    Player& player = *Player::Instance();
    Steer({1, 0, 0});
    ASSERT_TRUE(FramesUntil([&] { return player.transform().position().x > 2.4f; }, 3.0));
    LetGo();
    ASSERT_TRUE(FramesUntil([&] { return player.CarriedCount() >= 3; }, 10.0)) << "no cubes on the back";
    Frame();
    ExpectTips(false, true, false);
    const double shot = TimeOf(R"("path":"Level1/Tips/WallCamera","on":true)");
    EXPECT_GT(shot, 0.0);
    Frame();
    EXPECT_EQ(LiveView(), View("Level1/Tips/WallCamera"));

    // Into the wall zone: once the load is laid the tips have said their part.
    Steer({-2.5f, 0, 3.5f});
    ASSERT_TRUE(FramesUntil([&] { return player.InWallZone(); }, 3.0));
    LetGo();
    ASSERT_TRUE(FramesUntil([&] { return player.CarriedCount() == 0; }, 3.0));
    Frame();
    ExpectTips(false, false, false);

    // The shot lasts 2.5 s and hands the screen back to the play camera.
    ASSERT_TRUE(FramesUntil([&] { return !WallShot().activeSelf(); }, 3.0));
    EXPECT_NEAR(TimeOf(R"("path":"Level1/Tips/WallCamera","on":false)") - shot, TutorialTips::kShotLength, 0.02);
    Frame();
    EXPECT_EQ(LiveView(), View("Cameras/camera01"));

    FreeTheDinosaur();
    Frame();
    ExpectTips(false, false, true);
    LevelOutcome::Instance()->Win();
    Frame();
    ExpectTips(false, false, false);
    EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();
}

TEST_F(Tutorial, CubesCarriedBeforePlayBringTheShotAndTheWallTipComesWithPlay) {
    StartLevelOne();
    RunUntil(0.5);
    for (int i = 0; i < 3; ++i) Player::Instance()->AddHiddenCube();
    Frame();
    ExpectTips(false, false, false);
    Frame();
    EXPECT_EQ(LiveView(), View("Level1/Tips/WallCamera")) << "the shot shows over the opening view";
    PressPlayAndWait();
    Frame();
    ExpectTips(false, true, false);
}

TEST_F(Tutorial, TheRescueDuringTheShotTakesTheScreenAndKeepsIt) {
    StartLevelOne();
    PressPlayAndWait();
    for (int i = 0; i < 3; ++i) Player::Instance()->AddHiddenCube();
    Frame();
    const double shot = TimeOf(R"("path":"Level1/Tips/WallCamera","on":true)");
    ASSERT_GT(shot, 0.0);
    RunUntil(shot + 0.5);

    FreeTheDinosaur();
    Frame();
    ExpectTips(false, false, true);
    ASSERT_TRUE(FramesUntil([&] { return LiveView() == View("Cameras/camera02"); }, 1.0)) << "no thaw view";
    EXPECT_TRUE(WallShot().activeSelf()) << "the shot still runs";

    ASSERT_TRUE(FramesUntil([&] { return !WallShot().activeSelf(); }, 3.0));
    EXPECT_NEAR(TimeOf(R"("path":"Level1/Tips/WallCamera","on":false)") - shot, TutorialTips::kShotLength, 0.02);
    Frame();
    EXPECT_EQ(LiveView(), View("Cameras/camera02")) << "the shot's end left the thaw view on screen";
    EXPECT_FALSE(Find("Cameras/camera01").activeSelf()) << "the play camera stays off";
}
