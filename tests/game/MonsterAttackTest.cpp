// The enemy's blows: a blow against the wall, the finishing blow at the
// character and the lost level, and the health bar that drains when the
// dinosaur kills it.
#include "game/player/Player.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "tests/game/LevelWorld.h"

using namespace dt;
using nlohmann::json;

class MonsterAttack : public test::LevelWorld {
protected:
    // Looks at the scene's roots only, where the effects appear; an object of that name under a
    // parent is not counted.
    size_t CountNamed(const std::string& name) const {
        size_t n = 0;
        for (GameObject* r : engine_->activeScene()->Roots()) n += r->name == name;
        return n;
    }
};

// The fill drops by 0.05 every 0.05 s, with the first step taken inside the call. From 0.5 that
// makes ten steps, the last at 0.45 s, and the bar hides one interval later at 0.5 s. An empty bar
// takes no step and hides at once.
TEST_F(MonsterAttack, TheHealthBarDrainsInStepsOfAFiftiethAndHides) {
    struct Case {
        float fill;
        int steps;
        double hiddenAfter;
    } cases[] = {{1.0f, 20, 1.0}, {0.5f, 10, 0.5}, {0.0f, 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.fill);
        json bar = {{"name", "Bar"},
                    {"components", json::array({{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}})},
                    {"children", json::array({{{"name", "Fill"},
                                               {"components", json::array({{{"type", "RectTransform"}},
                                                                           {{"type", "Image"}}})}}})}};
        Build({.wall = Wall{.startingCubes = 0},
               .enemies = {Enemy("E", {0, 0.8f, -6}, {{"healthFill", "Bar/Fill"}, {"healthBar", "Bar"}})},
               .objects = {bar}});
        Image& fill = Get<Image>("Bar/Fill");
        GameObject& barObject = Object("Bar");
        fill.fillAmount = c.fill;
        const double start = Now();
        enemy("E").DrainHealthBar();
        // The loop below compares only across frames, so a step taken inside the call has to be
        // counted here.
        int steps = fill.fillAmount < c.fill ? 1 : 0;
        float last = fill.fillAmount;
        // -1 means not yet; an already empty bar counts as emptied at the start.
        double emptied = fill.fillAmount == 0.0f ? start : -1.0;
        double hidden = barObject.activeSelf() ? -1.0 : start;
        // The two-second limit ends the loop if the bar never hides; hidden then stays -1 and the
        // time check fails.
        while (hidden < 0 && Now() < start + 2.0) {
            Frames(1);
            if (fill.fillAmount < last) ++steps;
            last = fill.fillAmount;
            if (emptied < 0 && fill.fillAmount == 0.0f) emptied = Now();
            if (!barObject.activeSelf()) hidden = Now();
        }
        EXPECT_EQ(steps, c.steps);
        // Compared exactly: twenty float steps of 0.05 may leave a small remainder, and the bar
        // must still end at zero.
        EXPECT_EQ(fill.fillAmount, 0.0f);
        EXPECT_NEAR(emptied - start, c.steps > 0 ? c.hiddenAfter - 0.05 : 0.0, 1e-3);
        EXPECT_NEAR(hidden - start, c.hiddenAfter, 1e-3);
    }
}

TEST_F(MonsterAttack, ABlowKnocksOutTheChosenCubeWithOneHitEffect) {
    Build({.wall = Wall{.startingCubes = 3},
           .enemies = {Enemy("E", {0, 0.8f, -6},
                             {{"hitEffect", "templates/effects/HitSparks.json"}, {"hitPoint", "Fist"}})},
           .objects = {Point("Fist", {0.5f, 1.2f, -1.2f})}});
    Seconds(2.0);  // the starting cubes stand in their slots
    Monster& e = enemy("E");
    // A copy, so the indices stay valid after the blow takes a cube out. The order is bottom to
    // top, with laid[2] as the top cube.
    std::vector<Ref<GameObject>> laid = wall().laidCubes();
    // Must come before play starts, or the enemy could choose the top cube itself. A claim only
    // reserves the cube; it stays in the wall.
    wall().ClaimTop();  // another enemy has the top cube: the middle one is next
    PressPlay();
    // RunUntil gives -1 when time runs out, so a positive result means a cube was chosen.
    ASSERT_GT(RunUntil([&] { return static_cast<bool>(e.targetCube()); }, 1.0), 0.0);
    ASSERT_EQ(e.targetCube(), laid[1]) << "the chosen cube";
    e.StrikeWall();
    EXPECT_EQ(CountNamed("HitSparks"), 1u);
    for (GameObject* r : engine_->activeScene()->Roots())
        if (r->name == "HitSparks") {
            EXPECT_EQ(r->transform().position(), Vec3(0.5f, 1.2f, -1.2f));
        }
    EXPECT_EQ(laid[1]->transform().parent(), nullptr) << "knocked out of the wall";
    EXPECT_FALSE(laid[1]->GetComponent<RigidBody>()->isKinematic());
    // The cubes below and above the gap, the claimed one included, still belong to the wall.
    for (size_t k : {0u, 2u}) EXPECT_EQ(laid[k]->transform().parent(), &Object("WallCubes").transform());
}

TEST_F(MonsterAttack, OnlyTheChosenEnemysFinishingBlowKillsAndLoses) {
    Build({.wall = Wall{.startingCubes = 0},
           .enemies = {Enemy("A", {0, 0.8f, -6}), Enemy("B", {1, 0.8f, -6})}});
    // Switched on so that its going off after the finishing blow can be seen.
    Object("HUD").SetActive(true);
    Player& player = this->player();
    gm().SetState(GameState::Play);
    // The wall falls and the loss watch chooses the enemy that kills.
    mountain().WallFell();
    // The finisher is chosen in a frame after the wall falls, so it is read only after this one.
    Frames(1);
    ASSERT_TRUE(mountain().finisher());
    Monster& chosen = *mountain().finisher()->GetComponent<Monster>();
    // Which of the two is chosen does not matter to the test; it takes the other one, whichever
    // that is.
    Monster& other = enemy(&chosen == &enemy("A") ? "B" : "A");

    // The wrong enemy goes first, while nothing is lost yet. One second is longer than the half
    // second the game over panel takes, so a loss set off by mistake would show.
    other.FinishingBlow();
    Seconds(1.0);
    EXPECT_FALSE(player.animator->GetBool("die"));
    EXPECT_TRUE(Object("HUD").activeSelf());
    EXPECT_FALSE(Object("GameOver").activeSelf());

    chosen.FinishingBlow();
    const double blow = Now();
    EXPECT_TRUE(player.animator->GetBool("die"));
    GameObject* blood = nullptr;
    for (GameObject* r : engine_->activeScene()->Roots())
        if (r->name == "BloodBurst") blood = r;
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->transform().position(), player.transform().position());
    // The two waits run one after the other, but both return clock times, so each can be measured
    // from the blow. The tolerance is far below a frame, which pins the exact frame.
    double hudOff = RunUntil([&] { return !Object("HUD").activeSelf(); }, 1.0);
    double overOn = RunUntil([&] { return Object("GameOver").activeSelf(); }, 1.0);
    EXPECT_NEAR(hudOff - blow, 1 / 60.0, 1e-3) << "at once: the next frame";
    EXPECT_NEAR(overOn - blow, 0.5, 1e-3);
    EXPECT_TRUE(gm().CheckState(GameState::Play)) << "the panels change, the state does not";
}
