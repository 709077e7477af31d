// The mountain of ice: the pieces that count it down to the rescue, the
// pieces that sink away, the level's start and the watch for a lost level.
#include "game/player/Player.h"
#include "game/wall/SinkingPiece.h"
#include "platform/data/SceneLoader.h"
#include "tests/game/MonsterWorld.h"

using namespace dt;

class MountainTest : public test::MonsterWorld {
protected:
    // Inactive counting pieces P0, P1, … that a test brings into play.
    static std::string Pieces(int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += R"({"name": "P)" + std::to_string(i) + R"(", "active": false, "components": [{"type": "CountingPiece"}]},)";
        return s;
    }
    static std::string TwoEnemies() { return Enemy("A", "[-1, 0.8, -6]") + Enemy("B", "[1, 0.8, -6]"); }
};

TEST_F(MountainTest, TheStepToExactlyZeroFreesTheDinosaur) {
    Level level(2, R"("A")");
    level.allCountIce = 3;
    level.dino = R"("Dino")";
    level.objects = Pieces(4) + Enemy("A", "[0, 0.8, -6]") +
                    R"({"template": "templates/monsters/Dino.json", "name": "Dino", "position": [0, 0.8, 6]},)";
    Build(level);
    LevelOutcome& m = mountain();
    m.colliderObject = &Object("Cameras/camera02");  // any active object stands for the barrier
    m.colliderObject->SetActive(true);
    GameObject& back = *gm().player->backParent;

    Object("P0").SetActive(true);
    Object("P1").SetActive(true);
    EXPECT_EQ(m.AllCountIce, 1);
    EXPECT_FALSE(m.dinoSave);
    Object("P2").SetActive(true);
    EXPECT_EQ(m.AllCountIce, 0);
    EXPECT_TRUE(m.dinoSave);
    EXPECT_TRUE(Get<Dino>("Dino").Alive);
    EXPECT_FALSE(Object("HUD/SafetyUI").activeSelf());
    EXPECT_FALSE(back.activeSelf()) << "the carried stack goes";
    EXPECT_FALSE(m.colliderObject->activeSelf());

    // One more piece only counts on below zero.
    Get<Dino>("Dino").Alive = false;
    back.SetActive(true);
    Object("P3").SetActive(true);
    EXPECT_EQ(m.AllCountIce, -1);
    EXPECT_FALSE(Get<Dino>("Dino").Alive);
    EXPECT_TRUE(back.activeSelf());

    // Each piece goes one second after it came into play.
    Ref<GameObject> piece = &Object("P3");
    Seconds(0.95);
    EXPECT_TRUE(piece);
    Seconds(0.1);
    EXPECT_FALSE(piece);
}

TEST_F(MountainTest, APieceBroughtBackBeforeItGoesCountsAgain) {
    Level level(2, R"("A")");
    level.allCountIce = 2;
    level.objects = Pieces(1) + Enemy("A", "[0, 0.8, -6]");
    Build(level);
    GameObject& piece = Object("P0");
    piece.SetActive(true);
    Seconds(0.5);
    piece.SetActive(false);
    piece.SetActive(true);
    EXPECT_EQ(mountain().AllCountIce, 0);
    EXPECT_TRUE(mountain().dinoSave);
}

TEST_F(MountainTest, ASinkingPieceStartsAFrameLaterAndGoesNearItsRestingPoint) {
    struct Case {
        float downSpeed;
        bool removed;
    } cases[] = {{2.0f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "downSpeed " << c.downSpeed);
        Level level(0, R"("A")");
        level.objects = Enemy("A", "[0, 0.8, -6]") +
                        R"({"name": "Rest", "position": [0, -1, 3]},
                           {"name": "Slab", "active": false, "position": [0, 0, 3], "components": [
                            {"type": "SinkingPiece", "downSpeed": )" + std::to_string(c.downSpeed) +
                        R"(, "restPoint": "Rest"}]},)";
        Build(level);
        Ref<GameObject> slab = &Object("Slab");
        slab->SetActive(true);
        Frames(1);
        EXPECT_EQ(slab->transform().position().y, 0.0f) << "not on the frame it came into play";
        Frames(1);
        EXPECT_NEAR(slab->transform().position().y, -c.downSpeed / 60.0f, 1e-5);
        Seconds(2.0);
        if (!c.removed) {
            ASSERT_TRUE(slab);
            EXPECT_EQ(slab->transform().position().y, 0.0f);
            continue;
        }
        EXPECT_FALSE(slab);
    }
}

TEST_F(MountainTest, TheLevelStartLowersTheCharactersDamageOnce) {
    Level level(0, R"("A")");
    level.reducePlayerDamage = 12;
    level.objects = Enemy("A", "[0, 0.8, -6]");
    Build(level);
    std::string error;
    const int damage = Assets::LoadTemplate("templates/player/Character.json", error)->GetComponent<Player>()->punchingIceDamage;
    EXPECT_EQ(gm().player->punchingIceDamage, damage - 12);
    Seconds(1.0);
    EXPECT_EQ(gm().player->punchingIceDamage, damage - 12);
}

TEST_F(MountainTest, TheLossWatchChoosesOneEnemyOnce) {
    Level level(0, R"("A", "B")");
    level.objects = TwoEnemies();
    Build(level);
    GameObject& back = *gm().player->backParent;
    mountain().dinoFail = true;
    Frames(1);
    EXPECT_TRUE(mountain().once);
    EXPECT_NE(enemy("A").allowKilling, enemy("B").allowKilling) << "exactly one is chosen";
    EXPECT_FALSE(back.activeSelf());

    enemy("A").allowKilling = enemy("B").allowKilling = false;
    back.SetActive(true);
    mountain().dinoFail = true;
    Seconds(0.5);
    EXPECT_FALSE(enemy("A").allowKilling || enemy("B").allowKilling) << "the watch ran once";
    EXPECT_TRUE(back.activeSelf());
}

// Mended: with no enemy in the list nobody is chosen, yet the carried stack
// is still hidden and the watch is over; level data with the list empty is refused.
TEST_F(MountainTest, AnEmptyEnemyListChoosesNobodyAndIsReported) {
    Level level(0, R"("A")");
    level.objects = TwoEnemies();
    Build(level);
    mountain().myMonsterEnemy.clear();
    mountain().dinoFail = true;
    Frames(1);
    EXPECT_TRUE(mountain().once);
    EXPECT_FALSE(enemy("A").allowKilling || enemy("B").allowKilling);
    EXPECT_FALSE(gm().player->backParent->activeSelf());

    std::vector<DataError> errors;
    SceneLoader::BuildScene("Empty", "levels/Empty.json",
                            R"({"objects": [{"name": "Mountain", "components": [{"type": "LevelOutcome"}]}]})", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "levels/Empty.json");
    EXPECT_EQ(errors[0].path, "/objects/0/components/0/myMonsterEnemy");
}
