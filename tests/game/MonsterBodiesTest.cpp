// Bodies keep apart: an enemy walking out in the opening goes around the
// character standing in its way, enemies at the wall and at the character
// stand side by side, and a caught or dead enemy never stands inside the
// dinosaur.
#include "game/monsters/Dino.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/game/LevelWorld.h"

#include <cmath>

using namespace dt;
using nlohmann::json;

namespace {
float FlatDistance(const GameObject& a, const GameObject& b) {
    Vec3 d = a.transform().position() - b.transform().position();
    return std::hypot(d.x, d.z);
}
}  // namespace

class MonsterBodies : public test::LevelWorld {};

TEST_F(MonsterBodies, TheOpeningEnemyWalksAroundTheIdleCharacter) {
    // The opener heads for the top starting cube, Slot03 at x 0.35, from due
    // south of it; the character stands on that line, or just off it.
    struct Case {
        float characterX;
    } cases[] = {{0.35f}, {0.1f}, {0.6f}, {1.2f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "character at x " << c.characterX);
        Build({.enemies = {Enemy("Opener", {0.35f, 0.8f, -12}, {{"endsOpening", true}, {"setOutDelay", 0}})},
               .characterAt = {c.characterX, 0.8f, -6}});
        PressPlay();
        Monster& opener = enemy("Opener");
        float closest = 100.0f;
        double arrived = RunUntil(
            [&] {
                closest = std::min(closest, FlatDistance(opener.gameObject(), player().gameObject()));
                return gm().CheckState(GameState::Play);
            },
            8.0);
        EXPECT_GT(arrived, 0.0) << "the opener reaches the wall and play starts";
        EXPECT_GE(closest, 0.98f) << "it passes the character, not through it";
        Vec3 at = opener.transform().position();
        EXPECT_NEAR(at.x, 0.35f, 0.1f);
        EXPECT_NEAR(at.z, -1.5f, 0.1f) << "in front of its cube, as without the character";
    }
}

TEST_F(MonsterBodies, EnemiesAtTheWallStandSideBySide) {
    // Three enemies strike a full wall until it is empty (no blow lands, so
    // each takes the top cube in turn: neighbouring cubes, the same slots).
    Build({.wall = Wall{.startingCubes = 12},
           .enemies = {Enemy("A", {-2, 0.8f, -7}, {{"setOutDelay", 0}, {"attackPause", 0.3}}),
                       Enemy("B", {0, 0.8f, -9}, {{"setOutDelay", 0.5}, {"attackPause", 0.3}}),
                       Enemy("C", {2, 0.8f, -7}, {{"setOutDelay", 1}, {"attackPause", 0.3}})},
           .characterAt = {5, 0.8f, -12},
           .playing = true});
    PressPlay();
    Monster* enemies[] = {&enemy("A"), &enemy("B"), &enemy("C")};
    float closest = 100.0f;
    int attacks = 0;
    for (int f = 0; f < 20 * 60 && !mountain().Decided(); ++f) {
        Frames(1);
        for (Monster* e : enemies) {
            attacks += Attacked(*e);
            e->animator->ResetTrigger("attack");
        }
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                if (!enemies[i]->Walking() && !enemies[j]->Walking() && enemies[i]->wallSpot() &&
                    enemies[j]->wallSpot())
                    closest = std::min(closest, FlatDistance(enemies[i]->gameObject(), enemies[j]->gameObject()));
    }
    EXPECT_GE(attacks, 10) << "they strike the wall to the last cube";
    EXPECT_GE(closest, 1.3f) << "two enemies at the wall never overlap";
}

TEST_F(MonsterBodies, EnemiesRunningAtTheCharacterStandAroundIt) {
    // The wall falls with three enemies behind one another on the way.
    Build({.wall = Wall{.startingCubes = 0},
           .enemies = {Enemy("A", {0, 0.8f, -6}), Enemy("B", {0.3f, 0.8f, -8}), Enemy("C", {-0.3f, 0.8f, -10})},
           .characterAt = {0, 0.8f, 0},
           .playing = true});
    mountain().WallFell();
    Monster* enemies[] = {&enemy("A"), &enemy("B"), &enemy("C")};
    ASSERT_GT(RunUntil([&] { return !enemies[0]->Walking() && !enemies[1]->Walking() && !enemies[2]->Walking(); }, 8.0),
              0.0)
        << "every enemy reaches the character";
    for (Monster* e : enemies) {
        EXPECT_LT(FlatDistance(e->gameObject(), player().gameObject()), 2.0f) << e->gameObject().name;
        EXPECT_TRUE(e->animator->GetTrigger("attackEnd")) << e->gameObject().name;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            EXPECT_GE(FlatDistance(enemies[i]->gameObject(), enemies[j]->gameObject()), 1.3f) << i << " and " << j;
}

TEST_F(MonsterBodies, ACaughtOrDeadEnemyIsShovedOutOfTheDinosaur) {
    json facing = Point("Facing", {0, 0, 0});
    facing["rotation"] = {0, 180, 0};
    Build({.wall = Wall{.startingCubes = 2},
           .enemies = {Enemy("E", {0, 0.8f, -6})},
           .objects = {FrozenDino({{"facing", "Facing"}}), facing}});
    gm().SetState(GameState::Play);
    FreeTheDinosaur();
    Dino& dino = Get<Dino>("Dino");
    ASSERT_GT(RunUntil([&] { return dino.Driven(); }, 10.0), 0.0) << "the ride never began";
    dino.body->SetKinematic(true);  // only the drive moves it

    // The enemy caught with its middle inside the dinosaur's body, then
    // killed, and the dinosaur driven over where it lies.
    Monster& e = enemy("E");
    const Vec3 ahead = dino.transform().position() + dino.transform().forward() * 1.0f;
    e.transform().SetPosition(Vec3(ahead.x, 0.8f, ahead.z));
    e.Caught();
    const BoxCollider& box = *dino.bodyCollider;
    auto inside = [&] {
        Vec3 local = dino.transform().InverseTransformPoint(e.transform().position()) - box.center();
        return std::abs(local.x) < box.size().x * 0.5f + 0.5f && std::abs(local.z) < box.size().z * 0.5f + 0.5f;
    };
    Frames(1);
    EXPECT_FALSE(inside()) << "caught";
    e.Killed();
    const Vec3 way = dino.transform().forward();
    bool everInside = false;
    for (int f = 0; f < 90; ++f) {
        Push(way.x * 200, way.z * 200);
        everInside |= inside();
    }
    EXPECT_FALSE(everInside) << "dead, with the dinosaur walking into it";
}
