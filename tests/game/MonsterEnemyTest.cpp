// The enemy's state machine: setting out, the order in which it takes the
// wall's cubes, waiting for a cube in flight, the opening, the arrival
// distances and what the end of the level does to it.
#include "game/player/Player.h"
#include "game/wall/WallCube.h"
#include "platform/anim/Animator.h"
#include "platform/core/Time.h"
#include "tests/game/MonsterWorld.h"

#include <set>

using namespace dt;

class MonsterEnemyTest : public test::MonsterWorld {
protected:
    // Lays one cube from the character's back into the wall.
    GameObject* LayCube() {
        Player& player = *gm().player;
        player.AddBlock();
        GameObject* cube = player.blocks.back().Get();
        player.MoveCube(&wall());
        return cube;
    }
};

TEST_F(MonsterEnemyTest, WaitingEnemiesSetOutAfterWholeSecondsAndThePauseIsExact) {
    Level level(12, R"("W0")");
    for (int i = 0; i < 8; ++i)
        level.objects += Enemy("W" + std::to_string(i), "[" + std::to_string(i - 4) + ", 0.8, -20]", R"("waitingEnemy": true,)");
    level.objects += Enemy("Walker", "[1, 0.8, -3]", R"("waitingMoveWall": 0.5, "waitAttacking": 1.7,)");
    Build(level);
    PressPlay();
    Frames(1);
    const double countedIn = Now();
    EXPECT_EQ(gm().enemyCount, 9);

    // Each waiting enemy draws its own whole number of seconds, 8 to 12.
    std::set<int> delays;
    std::vector<bool> out(8, false);
    Monster& walker = enemy("Walker");
    double walkerOut = -1, walkerBack = -1, walkerAgain = -1;
    bool backingOff = false;
    for (int f = 0; f < 14 * 60; ++f) {
        Frames(1);
        for (int i = 0; i < 8; ++i) {
            if (out[i] || !enemy("W" + std::to_string(i)).moveCube) continue;
            out[i] = true;
            double delay = Now() - countedIn;
            EXPECT_NEAR(delay, std::round(delay), 1e-4) << "W" << i;
            delays.insert(static_cast<int>(std::round(delay)));
        }
        if (walkerOut < 0 && walker.moveCube) walkerOut = Now();
        if (walkerBack < 0 && backingOff && !walker.moveBack) walkerBack = Now();
        backingOff = walker.moveBack;
        if (walkerAgain < 0 && walkerBack > 0 && walker.moveCube) walkerAgain = Now();
    }
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(out[i]) << "W" << i << " never set out";
    EXPECT_GE(*delays.begin(), 8);
    EXPECT_LE(*delays.rbegin(), 12);
    EXPECT_GT(delays.size(), 1u) << "the delays are drawn";
    EXPECT_NEAR(walkerOut - countedIn, 0.5, 1e-4);
    // Backed off (there is no attack animation to carry it away), then the pause.
    EXPECT_NEAR(walkerAgain - walkerBack, 1.7, 1e-4);
}

TEST_F(MonsterEnemyTest, TheMostRecentlyLaidCubeIsTakenFirst) {
    Level level(3, R"("E1")");
    level.objects = Enemy("E1", "[-1, 0.8, -4]", R"("waitingMoveWall": 0.1,)") +
                    Enemy("E2", "[0, 0.8, -4]", R"("waitingMoveWall": 0.3,)") +
                    Enemy("E3", "[1, 0.8, -4]", R"("waitingMoveWall": 0.5,)");
    Build(level);
    std::vector<Ref<GameObject>> laid = wall().backCubePositions02;  // A, B, C
    ASSERT_EQ(laid.size(), 3u);
    PressPlay();
    Seconds(0.2);
    EXPECT_EQ(enemy("E1").myTarget, laid[2]);
    ASSERT_EQ(wall().backCubePositions.front(), wall().AllbackCubePositions[2]) << "C's slot is the next to fill";

    GameObject* d = LayCube();
    EXPECT_EQ(d->GetComponent<WallCube>()->target, wall().AllbackCubePositions[2]);
    Seconds(0.2);
    EXPECT_EQ(enemy("E2").myTarget.Get(), d);
    Seconds(0.2);
    EXPECT_EQ(enemy("E3").myTarget, laid[1]);
    EXPECT_EQ(wall().backCubePositions02, std::vector<Ref<GameObject>>{laid[0]});
    EXPECT_EQ(wall().backCubePositions.front(), wall().AllbackCubePositions[1]);
}

TEST_F(MonsterEnemyTest, ACubeInFlightIsWaitedForThenApproachedFromTheFront) {
    Level level(2, R"("Brute")");
    level.objects = R"({"template": "templates/monsters/Brute.json", "name": "Brute", "position": [2, 0.8, -5],
        "rotation": [0, 30, 0], "components": [{"type": "Monster", "backIceCube": "Wall"}]},)";
    Build(level);
    // Let the starting cubes land, then send the top one off again.
    Seconds(2.0);
    GameObject& cube = *wall().backCubePositions02.back();
    WallCube& flight = *cube.GetComponent<WallCube>();
    ASSERT_FALSE(flight.move);
    cube.transform().SetPosition(cube.transform().position() + Vec3(0, 6, 0));
    flight.speed = 2.0f;
    flight.move = true;

    Monster& brute = enemy("Brute");
    brute.waitingMoveWall = 0.0f;
    PressPlay();
    Frames(2);
    ASSERT_EQ(brute.myTarget.Get(), &cube);
    const Vec3 position = brute.transform().position();
    const Quat rotation = brute.transform().rotation();
    double landed = RunUntil([&] { return !flight.move; }, 5.0);
    ASSERT_GT(landed, 0.0);
    EXPECT_EQ(brute.transform().position(), position);
    EXPECT_EQ(brute.transform().rotation(), rotation);
    EXPECT_FALSE(brute.myAnimator->GetBool("run"));

    Frames(1);
    EXPECT_TRUE(brute.myAnimator->GetBool("run"));
    RunUntil([&] { return !brute.moveCube; }, 5.0);
    Vec3 slot = cube.transform().position();
    EXPECT_NEAR(brute.transform().position().x, slot.x, 0.1f);
    EXPECT_NEAR(brute.transform().position().z, slot.z - 1.5f, 0.1f);
    EXPECT_FLOAT_EQ(brute.transform().position().y, position.y) << "the approach keeps the enemy's own height";
}

TEST_F(MonsterEnemyTest, OnlyTheFirstArrivalOfTheAllowEnemyStartsPlay) {
    Level level(6, R"("Other")");
    level.objects = Enemy("Other", "[1.75, 0.8, -1.8]", R"("waitingMoveWall": 0, "waitAttacking": 0.2,)") +
                    Enemy("Opener", "[-1, 0.8, -6]", R"("allow": true, "waitingMoveWall": 0, "waitAttacking": 0.2,)");
    Build(level);
    PressPlay();
    Monster& other = enemy("Other");
    Monster& opener = enemy("Opener");
    ASSERT_GT(RunUntil([&] { return other.moveCube; }, 1.0), 0.0);
    RunUntil([&] { return !other.moveCube; }, 3.0);
    EXPECT_FALSE(gm().CheckState(GameState::Play)) << "another enemy's arrival";
    EXPECT_TRUE(Object("Cameras/camera00").activeSelf());

    ASSERT_TRUE(opener.beginning);
    RunUntil([&] { return !opener.beginning; }, 3.0);
    EXPECT_TRUE(gm().CheckState(GameState::Play));
    EXPECT_FALSE(Object("Cameras/camera00").activeSelf());
    EXPECT_TRUE(Object("Cameras/camera01").activeSelf());
    EXPECT_TRUE(Object("HUD/TipSlide").activeSelf());

    // The opener's next arrival changes nothing.
    gm().SetState(GameState::Start);
    Object("Cameras/camera00").SetActive(true);
    ASSERT_GT(RunUntil([&] { return opener.moveCube; }, 3.0), 0.0);
    RunUntil([&] { return !opener.moveCube; }, 3.0);
    EXPECT_FALSE(gm().CheckState(GameState::Play));
    EXPECT_TRUE(Object("Cameras/camera00").activeSelf());
}

TEST_F(MonsterEnemyTest, ArrivalDistances) {
    enum Kind { Cube, Back, Player, EscapePoint };
    struct Case {
        Kind kind;
        float distance;
        bool arrives;
    } cases[] = {
        {Cube, 0.099f, true},          {Cube, 0.101f, false},        {Back, 0.0099f, true},
        {Back, 0.0101f, false},        {Player, 1.99f, true},        {Player, 2.01f, false},
        {EscapePoint, 0.0099f, true},  {EscapePoint, 0.0101f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.distance);
        Level level(1, R"("E")");
        level.objects = Enemy("E", "[0, 0.8, -6]", R"("escapePos": ["Far"],)") +
                        R"({"name": "Near"}, {"name": "Far", "position": [9, 0.8, 9]},)";
        Build(level);
        Seconds(2.0);  // the starting cube lands
        Monster& e = enemy("E");
        e.speed02 = e.speed03 = e.beginSpeed = 0.0f;  // it only stands and checks
        Transform& self = e.transform();
        switch (c.kind) {
            case Cube: {
                e.myTarget = wall().backCubePositions02.back();
                Vec3 p = e.myTarget->transform().position();
                self.SetPosition({p.x, 0.8f, p.z - 1.5f - c.distance});
                e.moveCube = true;
                Frames(1);
                EXPECT_EQ(!e.moveCube, c.arrives);
                break;
            }
            case Back:
                e.lastPos = self.position() + Vec3(c.distance, 0, 0);
                e.moveBack = true;
                Frames(1);
                EXPECT_EQ(!e.moveBack, c.arrives);
                break;
            case Player:
                self.SetPosition(gm().player->transform().position() + Vec3(0, 0, c.distance));
                mountain().dinoFail = true;
                Frames(1);
                EXPECT_EQ(!e.killPlayer, c.arrives);
                break;
            case EscapePoint: {
                GameObject& near = Object("Near");
                near.transform().SetPosition(self.position() + Vec3(c.distance, 0, 0));
                e.escapePos = {&near};
                mountain().dinoSave = true;
                Frames(1);
                ASSERT_TRUE(e.escape);
                e.escapePos = {&Object("Far")};  // a new draw can only give this one
                Frames(1);
                EXPECT_EQ(e.escapeTarget == Object("Far").transform().position(), c.arrives);
                break;
            }
        }
    }
}

TEST_F(MonsterEnemyTest, AFreedDinosaurBeatsAFallenWall) {
    Level level(2, R"("E")");
    level.objects = Enemy("E", "[0, 0.8, -6]", R"("escapePos": ["Point"], "myHealth": "Bar",)") +
                    R"({"name": "Point", "position": [5, 0.8, -6]}, {"name": "Bar", "active": false},)";
    Build(level);
    mountain().dinoFail = true;
    mountain().dinoSave = true;
    Vec3 before = enemy("E").transform().position();
    Frames(1);
    Monster& e = enemy("E");
    EXPECT_TRUE(e.escape);
    EXPECT_FALSE(e.killPlayer);
    EXPECT_TRUE(Object("Bar").activeSelf()) << "the health bar shows";
    EXPECT_GT(e.transform().position().x, before.x) << "it runs for its escape point";
}

// Mended: an enemy that sets out while the wall holds fewer than two cubes
// waits where it stands and takes the first cube the wall holds; until play
// starts only the opening enemy may take one.
TEST_F(MonsterEnemyTest, SettingOutToAWallOfOneCubeWaitsForACube) {
    Level level(1, R"("Opener")");
    level.objects = Enemy("Early", "[-1, 0.8, -5]", R"("waitingMoveWall": 0.1,)") +
                    Enemy("Opener", "[1, 0.8, -5]", R"("allow": true, "waitingMoveWall": 0.3, "waitAttacking": 10,)");
    Build(level);
    GameObject* only = wall().backCubePositions02.back().Get();
    PressPlay();
    Monster& early = enemy("Early");
    Monster& opener = enemy("Opener");
    Seconds(0.2);
    ASSERT_TRUE(early.moveCube);
    const Vec3 waiting = early.transform().position();
    Seconds(0.2);
    EXPECT_FALSE(early.myTarget) << "the opening's cube is left to the opener";
    EXPECT_EQ(opener.myTarget.Get(), only);
    RunUntil([&] { return gm().CheckState(GameState::Play); }, 5.0);
    ASSERT_TRUE(gm().CheckState(GameState::Play));
    EXPECT_EQ(early.transform().position(), waiting) << "no step while it waits";
    EXPECT_FALSE(Logged("", LogLevel::Error));

    GameObject* laid = LayCube();
    Frames(1);
    EXPECT_EQ(early.myTarget.Get(), laid);
    RunUntil([&] { return !laid->GetComponent<WallCube>()->move; }, 3.0);
    EXPECT_EQ(early.transform().position(), waiting) << "nor while its cube flies";
    Frames(1);
    EXPECT_NE(early.transform().position(), waiting);
    EXPECT_TRUE(early.beginning) << "still its first approach";
}
