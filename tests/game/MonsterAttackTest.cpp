// The enemy's blows: a blow against the wall, the finishing blow at the
// character and the lost level, and the health bar that drains when the
// dinosaur kills it.
#include "game/flow/PanelManager.h"
#include "game/player/Player.h"
#include "platform/anim/Animator.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "tests/game/MonsterWorld.h"

using namespace dt;

class MonsterAttackTest : public test::MonsterWorld {
protected:
    size_t CountNamed(const std::string& name) const {
        size_t n = 0;
        for (GameObject* r : engine_->activeScene()->Roots()) n += r->name == name;
        return n;
    }
};

TEST_F(MonsterAttackTest, TheHealthBarDrainsInStepsOfAFiftiethAndHides) {
    struct Case {
        float fill;
        int steps;
        double hiddenAfter;
    } cases[] = {{1.0f, 20, 1.0}, {0.5f, 10, 0.5}, {0.0f, 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.fill);
        Level level(0, R"("E")");
        level.objects = Enemy("E", "[0, 0.8, -6]", R"("healthImage": "Bar/Fill", "myHealth": "Bar",)") +
                        R"({"name": "Bar", "components": [{"type": "Canvas", "renderMode": "WorldSpace"}], "children": [
                            {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},)";
        Build(level);
        Image& fill = Get<Image>("Bar/Fill");
        GameObject& bar = Object("Bar");
        fill.fillAmount = c.fill;
        const double start = Now();
        enemy("E").HealthLow();
        int steps = fill.fillAmount < c.fill ? 1 : 0;
        float last = fill.fillAmount;
        double emptied = fill.fillAmount == 0.0f ? start : -1.0;
        double hidden = bar.activeSelf() ? -1.0 : start;
        while (hidden < 0 && Now() < start + 2.0) {
            Frames(1);
            if (fill.fillAmount < last) ++steps;
            last = fill.fillAmount;
            if (emptied < 0 && fill.fillAmount == 0.0f) emptied = Now();
            if (!bar.activeSelf()) hidden = Now();
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(fill.fillAmount, 0.0f);
        EXPECT_NEAR(emptied - start, c.steps > 0 ? c.hiddenAfter - 0.05 : 0.0, 1e-3);
        EXPECT_NEAR(hidden - start, c.hiddenAfter, 1e-3);
    }
}

TEST_F(MonsterAttackTest, ABlowKnocksOutTheChosenCubeWithOneHitEffect) {
    Level level(3, R"("E")");
    level.objects = Enemy("E", "[0, 0.8, -6]", R"("hitPart": "templates/effects/HitSparks.json", "hitPosition": "Fist",)") +
                    R"({"name": "Fist", "position": [0.5, 1.2, -1.2]},)";
    Build(level);
    Seconds(2.0);  // the starting cubes stand in their slots
    Monster& e = enemy("E");
    std::vector<Ref<GameObject>> laid = wall().backCubePositions02;
    e.myTarget = laid[1];
    e.AttackDamage();
    EXPECT_EQ(CountNamed("HitSparks"), 1u);
    for (GameObject* r : engine_->activeScene()->Roots())
        if (r->name == "HitSparks") {
            EXPECT_EQ(r->transform().position(), Vec3(0.5f, 1.2f, -1.2f));
        }
    EXPECT_EQ(laid[1]->transform().parent(), nullptr) << "knocked out of the wall";
    EXPECT_FALSE(laid[1]->GetComponent<RigidBody>()->isKinematic());
    for (size_t k : {0u, 2u}) EXPECT_EQ(laid[k]->transform().parent(), &Object("WallCubes").transform());
}

TEST_F(MonsterAttackTest, OnlyTheChosenEnemysFinishingBlowKillsAndLoses) {
    Level level(0, R"("Chosen", "Other")");
    level.objects = Enemy("Chosen", "[0, 0.8, -6]") + Enemy("Other", "[1, 0.8, -6]");
    Build(level);
    Object("HUD").SetActive(true);
    Player& player = *gm().player;
    gm().SetState(GameState::Play);
    enemy("Chosen").allowKilling = true;

    enemy("Other").AttackWin();
    Seconds(1.0);
    EXPECT_FALSE(player.myAnimator->GetBool("die"));
    EXPECT_TRUE(Object("HUD").activeSelf());
    EXPECT_FALSE(Object("GameOver").activeSelf());

    enemy("Chosen").AttackWin();
    const double blow = Now();
    EXPECT_TRUE(player.myAnimator->GetBool("die"));
    GameObject* blood = nullptr;
    for (GameObject* r : engine_->activeScene()->Roots())
        if (r->name == "BloodBurst") blood = r;
    ASSERT_NE(blood, nullptr);
    EXPECT_EQ(blood->transform().position(), player.transform().position());
    double hudOff = RunUntil([&] { return !Object("HUD").activeSelf(); }, 1.0);
    double overOn = RunUntil([&] { return Object("GameOver").activeSelf(); }, 1.0);
    EXPECT_NEAR(hudOff - blow, 1 / 60.0, 1e-3) << "at once: the next frame";
    EXPECT_NEAR(overOn - blow, 0.5, 1e-3);
    EXPECT_TRUE(gm().CheckState(GameState::Play)) << "the panels change, the state does not";
}
