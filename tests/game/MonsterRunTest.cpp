// Two headless runs of the play scene's test level from the home panel: one
// where the player does nothing after pressing play and the enemies win, and
// one where the player digs the mountain free, mounts the dinosaur and rides
// it into every enemy. Input goes through the joystick as a finger would.
#include "game/economy/Wallet.h"
#include "game/flow/GameManager.h"
#include "game/monsters/Monster.h"
#include "game/monsters/Dino.h"
#include "game/player/Player.h"
#include "game/wall/WallZone.h"
#include "game/levels/LevelOutcome.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "tests/support/GameRun.h"

#include <string>
#include <vector>

using namespace dt;

class MonsterRun : public test::GameRun {
protected:
    void PressPlay() {
        StartGame();
        Script(R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})");
    }
    std::vector<Monster*> Enemies() const {
        std::vector<Monster*> list;
        for (const Ref<GameObject>& e : LevelOutcome::Instance()->enemies) list.push_back(e->GetComponent<Monster>());
        return list;
    }
    // Runs the character to a point on the ground; false when it takes too long.
    bool RunTo(Vec3 point, double seconds = 4.0) {
        Transform& self = Player::Instance()->transform();
        for (int f = 0; f < seconds * 60; ++f) {
            Vec3 gap = point - self.position();
            gap.y = 0;
            if (glm::length(gap) < 0.08f) return true;
            Steer(gap);
            Frame();
        }
        return false;
    }
};

TEST_F(MonsterRun, DoingNothingAfterPlayLosesTheLevel) {
    PressPlay();
    RunUntil(30.0);
    LevelOutcome& mountain = *LevelOutcome::Instance();
    WallZone& wall = *Find("TestLevel/WallZone").GetComponent<WallZone>();
    EXPECT_TRUE(wall.laidCubes().empty());
    EXPECT_TRUE(mountain.WallFallen());
    EXPECT_FALSE(mountain.DinoFreed());
    int killers = 0;
    for (Monster* e : Enemies()) killers += mountain.IsFinisher(e->gameObject());
    EXPECT_EQ(killers, 1) << "one enemy is chosen for the killing blow";
    EXPECT_TRUE(Player::Instance()->animator->GetBool("die"));
    EXPECT_TRUE(GameManager::Instance()->CheckState(GameState::Play));

    double played = TimeOf(R"("ev":"state","value":"Play")");
    double hudOff = TimeOf(R"("path":"Canvas/HUDPanel","on":false)");
    double over = TimeOf(R"("path":"Canvas/GameOverPanel","on":true)");
    EXPECT_GT(played, 1.0);
    EXPECT_GT(hudOff, played);
    EXPECT_NEAR(over - hudOff, 0.5 - 1 / 60.0, 1e-3) << "hidden at once (next frame), game over 0.5 s after the blow";
    EXPECT_EQ(CountTraced(R"("path":"Canvas/GameOverPanel","on":true)"), 1);
    EXPECT_EQ(CountTraced(R"("kind":"level_failed")"), 1);
    EXPECT_NEAR(TimeOf(R"("kind":"level_failed")"), over, 1e-3);
    for (const char* key : {"Level", "LevelIndex", "Session", "LevelUp", "Coin"})
        EXPECT_FALSE(Traced(std::string(R"("ev":"pref","key":")") + key + "\"")) << key;
    EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();
}

TEST_F(MonsterRun, ClearingTheMountainAndRidingIntoEachEnemyWins) {
    PressPlay();
    RunUntil(1.5);
    GameManager& gm = *GameManager::Instance();
    LevelOutcome& mountain = *LevelOutcome::Instance();
    while (!gm.CheckState(GameState::Play) && Time::time() < 12.0) Frame();
    ASSERT_TRUE(gm.CheckState(GameState::Play)) << "the opening enemy never reached the wall";

    // Round the end of the wall, then along its back in front of the mountain,
    // digging each block from inside the wall zone, so that its cubes go
    // straight into the wall.
    ASSERT_TRUE(RunTo({2.9f, 0, 1.2f}));
    for (int i = 3; i >= 0; --i) {
        GameObject& block = Find("TestLevel/Mountain/Block" + std::to_string(i));
        Vec3 at = block.transform().position();
        ASSERT_TRUE(RunTo({at.x, 0, 3.4f})) << "block " << i;
        Player& player = *Player::Instance();
        while (player.transform().position().z < 3.9f) {
            Steer({0, 0, 1});
            Frame();
        }
        LetGo();
        for (int f = 0; f < 8 * 60 && block.activeSelf(); ++f) {
            // Flying pieces of the last block may knock the character
            // round; a short push forward faces it to the block again.
            if (!player.Swinging() && player.transform().forward().z < 0.98f) {
                Steer({0, 0, 1});
                Frame();
                LetGo();
            }
            Frame();
        }
        ASSERT_FALSE(block.activeSelf()) << "block " << i << " never broke";
        ASSERT_FALSE(mountain.WallFallen()) << "the wall fell while digging block " << i;
    }
    EXPECT_EQ(mountain.PiecesLeft(), 0);
    ASSERT_TRUE(mountain.DinoFreed());
    const double saved = Time::time();

    // The dinosaur wakes, calls the character and takes it on its back. The
    // character sets off towards it on the frame after the call.
    Dino& dino = *Dino::Current();
    RunUntil(saved + 1.0);
    const Vec3 waiting = gm.player->transform().position();
    while (gm.player->transform().position() == waiting && Time::time() < saved + 6.0) Frame();
    EXPECT_NEAR(Time::time() - 1 / 60.0 - saved, 1 / 60.0 + 4.6, 1e-3) << "from the frame after the last piece";
    while (!dino.Driven() && Time::time() < saved + 12.0) Frame();
    ASSERT_TRUE(dino.Driven()) << "the ride never began";
    EXPECT_TRUE(mountain.rider->activeSelf());

    // Ride at whichever enemy is still standing.
    const int enemies = mountain.EnemiesInPlay();
    ASSERT_EQ(enemies, 2);
    double lastBlow = -1;
    for (int f = 0; f < 40 * 60 && lastBlow < 0; ++f) {
        Monster* prey = nullptr;
        for (Monster* e : Enemies())
            if (!e->animator->GetBool("die")) prey = e;
        if (prey) Steer(prey->transform().position() - dino.transform().position());
        int before = dino.Kills();
        Frame();
        if (dino.Kills() > before) {
            EXPECT_EQ(Wallet::Instance()->LevelCoin(), 10 * dino.Kills());
        }
        if (dino.Kills() == enemies) lastBlow = Time::time();
    }
    ASSERT_GT(lastBlow, 0.0) << "the enemies got away";
    LetGo();
    RunUntil(lastBlow + 4.0);
    double completed = TimeOf(R"("ev":"state","value":"Completed")");
    double panel = TimeOf(R"("path":"Canvas/LevelCompletePanel","on":true)");
    EXPECT_NEAR(completed - lastBlow, 2.5, 1e-3);
    EXPECT_NEAR(panel - completed, 1.0, 1e-3);
    EXPECT_EQ(Wallet::Instance()->LevelCoin(), 20);
    EXPECT_FALSE(Traced(R"("kind":"level_failed")"));
    EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();
}
