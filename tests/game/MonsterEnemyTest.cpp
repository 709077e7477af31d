// The enemy's state machine: setting out, the order in which it takes the
// wall's cubes, waiting for a cube in flight, the opening, the arrival
// distances and what the end of the level does to it.
#include "game/player/Player.h"
#include "game/wall/WallCube.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "tests/game/LevelWorld.h"

#include <set>

using namespace dt;
using nlohmann::json;

class MonsterEnemy : public test::LevelWorld {
protected:
    // Lays one cube from the character's back into the wall.
    GameObject* LayCube() {
        player().AddHiddenCube();
        GameObject* cube = player().carriedCubes().back().Get();
        player().LayTopCube(wall());
        return cube;
    }
};

TEST_F(MonsterEnemy, WaitingEnemiesSetOutAfterWholeSecondsAndThePauseIsExact) {
    std::vector<json> enemies;
    for (int i = 0; i < 8; ++i) {
        Vec3 at(static_cast<float>(i - 4), 0.8f, -20.0f);
        enemies.push_back(Enemy("W" + std::to_string(i), at, {{"setsOutLate", true}}));
    }
    enemies.push_back(Enemy("Walker", {1, 0.8f, -3}, {{"setOutDelay", 0.5}, {"attackPause", 1.7}}));
    Build({.wall = Wall{.startingCubes = 12}, .enemies = enemies});
    PressPlay();
    Frames(1);
    const double countedIn = Now();
    EXPECT_EQ(mountain().EnemiesInPlay(), 9);

    // Each waiting enemy draws its own whole number of seconds, 8 to 12, and
    // claims the top cube of the wall as it sets out.
    std::set<int> delays;
    std::vector<bool> out(8, false);
    Monster* walker = &enemy("Walker");
    Ref<GameObject> walkerFirstCube;
    Vec3 walkerAt = walker->transform().position();
    double walkerOut = -1, walkerBack = -1, walkerAgain = -1, walkerMoved = -1;
    bool carriedOff = false;
    for (int f = 0; f < 14 * 60; ++f) {
        Frames(1);
        for (int i = 0; i < 8; ++i) {
            if (out[i] || !enemy("W" + std::to_string(i)).targetCube()) continue;
            out[i] = true;
            double delay = Now() - countedIn;
            EXPECT_NEAR(delay, std::round(delay), 1e-4) << "W" << i;
            delays.insert(static_cast<int>(std::round(delay)));
        }
        if (walkerAgain >= 0) continue;
        if (walkerOut < 0 && walker->targetCube()) {
            walkerOut = Now();
            walkerFirstCube = walker->targetCube();
        }
        // Its blow carries it forward, as a brute's swing does, and it steps back before the pause.
        if (!carriedOff && Attacked(*walker)) {
            walker->transform().SetPosition(walker->transform().position() + Vec3(0, 0, 0.1f));
            carriedOff = true;
        }
        if (walker->transform().position() != walkerAt) {
            walkerAt = walker->transform().position();
            walkerMoved = Now();
        }
        if (walkerOut >= 0 && walker->targetCube() != walkerFirstCube) {
            walkerAgain = Now();
            walkerBack = walkerMoved;  // it stood still through the pause
            // Measured, it leaves the level, so that the wall holds cubes for every late enemy.
            Destroy(&walker->gameObject());
        }
    }
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(out[i]) << "W" << i << " never set out";
    EXPECT_GE(*delays.begin(), 8);
    EXPECT_LE(*delays.rbegin(), 12);
    EXPECT_GT(delays.size(), 1u) << "the delays are drawn";
    EXPECT_NEAR(walkerOut - countedIn, 0.5, 1e-4);
    ASSERT_TRUE(carriedOff);
    // Back where its attack began, then the pause.
    EXPECT_NEAR(walkerAgain - walkerBack, 1.7, 1e-4);
}

TEST_F(MonsterEnemy, TheMostRecentlyLaidCubeIsTakenFirst) {
    Build({.wall = Wall{.startingCubes = 3},
           .enemies = {Enemy("E1", {-1, 0.8f, -4}, {{"setOutDelay", 0.1}}),
                       Enemy("E2", {0, 0.8f, -4}, {{"setOutDelay", 0.3}}),
                       Enemy("E3", {1, 0.8f, -4}, {{"setOutDelay", 0.5}})}});
    std::vector<Ref<GameObject>> laid = wall().laidCubes();  // A, B, C
    ASSERT_EQ(laid.size(), 3u);
    PressPlay();
    Seconds(0.2);
    EXPECT_EQ(enemy("E1").targetCube(), laid[2]);
    ASSERT_EQ(wall().freeSlots().front(), wall().slots[2]) << "C's slot is the next to fill";

    GameObject* d = LayCube();
    EXPECT_EQ(d->GetComponent<WallCube>()->slot(), wall().slots[2]);
    Seconds(0.2);
    EXPECT_EQ(enemy("E2").targetCube().Get(), d);
    Seconds(0.2);
    EXPECT_EQ(enemy("E3").targetCube(), laid[1]);
    EXPECT_EQ(wall().laidCubes(), std::vector<Ref<GameObject>>{laid[0]});
    EXPECT_EQ(wall().freeSlots().front(), wall().slots[1]);
}

TEST_F(MonsterEnemy, ACubeInFlightIsWaitedForThenApproachedFromTheFront) {
    Build({.wall = Wall{.startingCubes = 2},
           .enemies = {{{"template", "templates/monsters/Brute.json"},
                        {"name", "Brute"},
                        {"position", {2, 0.8, -5}},
                        {"rotation", {0, 30, 0}},
                        {"components", json::array({{{"type", "Monster"}, {"wall", "Wall"}}})}}}});
    // Let the starting cubes land, then send the top one off again.
    Seconds(2.0);
    GameObject& cube = *wall().laidCubes().back();
    WallCube& flight = *cube.GetComponent<WallCube>();
    ASSERT_FALSE(flight.FlyingToSlot());
    cube.transform().SetPosition(cube.transform().position() + Vec3(0, 6, 0));
    flight.speed = 2.0f;
    flight.SendToSlot(flight.slot(), cube.transform().parent());

    Monster& brute = enemy("Brute");
    brute.setOutDelay = 0.0f;
    PressPlay();
    Frames(2);
    ASSERT_EQ(brute.targetCube().Get(), &cube);
    const Vec3 position = brute.transform().position();
    const Quat rotation = brute.transform().rotation();
    double landed = RunUntil([&] { return !flight.FlyingToSlot(); }, 5.0);
    ASSERT_GT(landed, 0.0);
    EXPECT_EQ(brute.transform().position(), position);
    EXPECT_EQ(brute.transform().rotation(), rotation);
    EXPECT_FALSE(brute.animator->GetBool("run"));

    Frames(1);
    EXPECT_TRUE(brute.animator->GetBool("run"));
    RunUntil([&] { return !brute.animator->GetBool("run"); }, 5.0);
    Vec3 slot = cube.transform().position();
    EXPECT_NEAR(brute.transform().position().x, slot.x, 0.1f);
    EXPECT_NEAR(brute.transform().position().z, slot.z - 1.5f, 0.1f);
    EXPECT_FLOAT_EQ(brute.transform().position().y, position.y) << "the approach keeps the enemy's own height";
}

TEST_F(MonsterEnemy, OnlyTheFirstArrivalOfTheOpeningEnemyStartsPlay) {
    Build({.wall = Wall{.startingCubes = 6},
           .enemies = {Enemy("Other", {1.75f, 0.8f, -1.8f}, {{"setOutDelay", 0}, {"attackPause", 0.2}}),
                       Enemy("Opener", {-1, 0.8f, -6},
                             {{"endsOpening", true}, {"setOutDelay", 0}, {"attackPause", 0.2}})}});
    PressPlay();
    Monster& other = enemy("Other");
    Monster& opener = enemy("Opener");
    ASSERT_GT(RunUntil([&] { return static_cast<bool>(other.targetCube()); }, 1.0), 0.0);
    RunUntil([&] { return Attacked(other); }, 3.0);
    EXPECT_FALSE(gm().CheckState(GameState::Play)) << "another enemy's arrival";
    EXPECT_TRUE(Object("Cameras/camera00").activeSelf());

    // The opener has set out and has not arrived yet: its first approach.
    ASSERT_TRUE(opener.targetCube());
    ASSERT_FALSE(Attacked(opener));
    RunUntil([&] { return Attacked(opener); }, 3.0);
    EXPECT_TRUE(gm().CheckState(GameState::Play));
    EXPECT_FALSE(Object("Cameras/camera00").activeSelf());
    EXPECT_TRUE(Object("Cameras/camera01").activeSelf());
    EXPECT_TRUE(Object("HUD/RunHint").activeSelf()) << "the run hint comes with play";

    // The opener's next arrival changes nothing.
    gm().SetState(GameState::Start);
    Object("Cameras/camera00").SetActive(true);
    opener.animator->ResetTrigger("attack");
    Ref<GameObject> first = opener.targetCube();
    ASSERT_GT(RunUntil([&] { return opener.targetCube() != first; }, 3.0), 0.0);
    RunUntil([&] { return Attacked(opener); }, 3.0);
    EXPECT_FALSE(gm().CheckState(GameState::Play));
    EXPECT_TRUE(Object("Cameras/camera00").activeSelf());
}

// An enemy that cannot walk (all its speeds 0) stands at a distance from
// where it is going and shows whether it counts as there.
TEST_F(MonsterEnemy, ArrivalDistances) {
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
        Build({.wall = Wall{.startingCubes = 1},
               .enemies = {Enemy("E", {0, 0.8f, -6},
                                 {{"fleePoints", {"Far"}}, {"endsOpening", true}, {"attackPause", 0},
                                  {"stepBackSpeed", 0}, {"walkSpeed", 0}, {"runSpeed", 0}})},
               .objects = {Point("Near", {0, 0, 0}), Point("Far", {9, 0.8f, 9})}});
        Seconds(2.0);  // the starting cube lands
        Monster& e = enemy("E");
        Transform& self = e.transform();
        const Vec3 cube = wall().laidCubes().back()->transform().position();
        switch (c.kind) {
            case Cube: {
                self.SetPosition({cube.x, 0.8f, cube.z - 1.5f - c.distance});
                PressPlay();
                ASSERT_GT(RunUntil([&] { return static_cast<bool>(e.targetCube()); }, 1.0), 0.0);
                EXPECT_EQ(Attacked(e), c.arrives);
                break;
            }
            case Back:
                // At the cube at once; its blow carries it off by the distance.
                self.SetPosition({cube.x, 0.8f, cube.z - 1.5f});
                PressPlay();
                ASSERT_GT(RunUntil([&] { return Attacked(e); }, 1.0), 0.0);
                self.SetPosition(self.position() + Vec3(c.distance, 0, 0));
                // Back, it takes its pause and finds no cube left: the wall has fallen.
                Seconds(1.5);
                EXPECT_EQ(mountain().WallFallen(), c.arrives);
                break;
            case Player:
                self.SetPosition(player().transform().position() + Vec3(0, 0, c.distance));
                mountain().WallFell();
                Frames(1);
                EXPECT_EQ(e.animator->GetTrigger("attackEnd"), c.arrives) << "the finishing attack";
                break;
            case EscapePoint: {
                GameObject& near = Object("Near");
                near.transform().SetPosition(self.position() + Vec3(c.distance, 0, 0));
                e.fleePoints = {&near};
                FreeTheDinosaur();
                Frames(1);
                ASSERT_TRUE(e.Fleeing());
                e.fleePoints = {&Object("Far")};  // a new draw can only give this one
                Frames(2);
                Vec3 toFar = Object("Far").transform().position() - self.position();
                toFar.y = 0;
                EXPECT_EQ(glm::dot(self.forward(), glm::normalize(toFar)) > 0.999f, c.arrives) << "heads for Far";
                break;
            }
        }
    }
}

TEST_F(MonsterEnemy, AFreedDinosaurBeatsAFallenWall) {
    Build({.wall = Wall{.startingCubes = 2},
           .enemies = {Enemy("E", {0, 0.8f, -6}, {{"fleePoints", {"Point"}}, {"healthBar", "Bar"}})},
           .objects = {Point("Point", {5, 0.8f, -6}), {{"name", "Bar"}, {"active", false}}}});
    mountain().WallFell();
    FreeTheDinosaur();
    Vec3 before = enemy("E").transform().position();
    Frames(1);
    Monster& e = enemy("E");
    EXPECT_TRUE(e.Fleeing());
    EXPECT_EQ(e.transform().position().z, before.z) << "it does not run at the character";
    EXPECT_TRUE(Object("Bar").activeSelf()) << "the health bar shows";
    EXPECT_GT(e.transform().position().x, before.x) << "it runs for its escape point";
}

// Mended: an enemy that sets out while the wall holds fewer than two cubes
// waits where it stands and takes the first cube the wall holds; until play
// starts only the opening enemy may take one.
TEST_F(MonsterEnemy, SettingOutToAWallOfOneCubeWaitsForACube) {
    Build({.wall = Wall{.startingCubes = 1},
           .enemies = {Enemy("Early", {-1, 0.8f, -5}, {{"setOutDelay", 0.1}}),
                       Enemy("Opener", {1, 0.8f, -5},
                             {{"endsOpening", true}, {"setOutDelay", 0.3}, {"attackPause", 10}})}});
    GameObject* only = wall().laidCubes().back().Get();
    PressPlay();
    Monster& early = enemy("Early");
    Monster& opener = enemy("Opener");
    Seconds(0.2);  // the early one has set out
    const Vec3 waiting = early.transform().position();
    Seconds(0.2);
    EXPECT_FALSE(early.targetCube()) << "the opening's cube is left to the opener";
    EXPECT_EQ(opener.targetCube().Get(), only);
    RunUntil([&] { return gm().CheckState(GameState::Play); }, 5.0);
    ASSERT_TRUE(gm().CheckState(GameState::Play));
    EXPECT_EQ(early.transform().position(), waiting) << "no step while it waits";
    EXPECT_FALSE(Logged("", LogLevel::Error));

    GameObject* laid = LayCube();
    Frames(1);
    EXPECT_EQ(early.targetCube().Get(), laid) << "it was under way: it takes the cube at once";
    RunUntil([&] { return !laid->GetComponent<WallCube>()->FlyingToSlot(); }, 3.0);
    EXPECT_EQ(early.transform().position(), waiting) << "nor while its cube flies";
    Frames(1);
    EXPECT_NE(early.transform().position(), waiting);
    EXPECT_NEAR(glm::distance(early.transform().position(), waiting), early.runSpeed / 60.0f, 1e-4f)
        << "still its first approach, at its running speed";
}
