// The mountain of ice: the pieces that count it down to the rescue, the
// pieces that sink away, the level's start and the watch for a lost level.
#include "game/monsters/Dino.h"
#include "game/player/Player.h"
#include "game/wall/SinkingPiece.h"
#include "platform/data/SceneLoader.h"
#include "tests/game/LevelWorld.h"

using namespace dt;
using nlohmann::json;

// Drives LevelOutcome through both ends of a level and checks what each leaves behind. Pieces are
// switched on to lower the count until the dinosaur is freed, or WallFell is called and a frame is
// run so the loss watch can pick a finisher. Both ends hide the player's stackHolder, so several
// tests show it again by hand and look whether a second run hides it. Time moves only when a test
// asks for frames or seconds, which lets the checks sit just before and just after a deadline.
class Mountain : public test::LevelWorld {
protected:
    static std::vector<json> TwoEnemies() { return {Enemy("A", {-1, 0.8f, -6}), Enemy("B", {1, 0.8f, -6})}; }
};

TEST_F(Mountain, TheStepToExactlyZeroFreesTheDinosaur) {
    // The count starts at 3 but four pieces exist, so P0 to P2 bring it to 0 and P3 takes it to
    // -1. That tells a test for exactly zero from one for zero or less.
    Build({.wall = Wall{.startingCubes = 2},
           .pieces = 3,
           .countingPieces = 4,
           .enemies = {Enemy("A", {0, 0.8f, -6})},
           .objects = {FrozenDino(), {{"name", "Barrier"}}},
           .mountain = {{"barrier", "Barrier"}}});
    LevelOutcome& m = mountain();
    GameObject& back = *player().stackHolder;
    Dino& dino = Get<Dino>("Dino");

    Object("P0").SetActive(true);
    Object("P1").SetActive(true);
    EXPECT_EQ(m.PiecesLeft(), 1);
    EXPECT_FALSE(m.DinoFreed());
    Object("P2").SetActive(true);
    EXPECT_EQ(m.PiecesLeft(), 0);
    EXPECT_TRUE(m.DinoFreed());
    EXPECT_TRUE(dino.WakePending());
    EXPECT_FALSE(Object("HUD/SafetyUI").activeSelf());
    EXPECT_FALSE(back.activeSelf()) << "the carried stack goes";
    EXPECT_FALSE(Object("Barrier").activeSelf());

    // One more piece only counts on below zero.
    Frames(1);  // the dinosaur has begun to break free
    // Shown by hand, because a second freeing would hide it again and so give itself away.
    back.SetActive(true);
    Object("P3").SetActive(true);
    EXPECT_EQ(m.PiecesLeft(), -1);
    EXPECT_FALSE(dino.WakePending());
    EXPECT_TRUE(back.activeSelf());

    // Each piece goes one second after it came into play.
    Ref<GameObject> piece = &Object("P3");
    Seconds(0.95);
    EXPECT_TRUE(piece);
    // 0.95 + 0.1 = 1.05 s, so the two checks lie 0.05 s either side of the one second.
    Seconds(0.1);
    EXPECT_FALSE(piece);
}

TEST_F(Mountain, APieceBroughtBackBeforeItGoesCountsAgain) {
    // One piece object against a count of 2: only counting the same piece twice, 2 to 1 to 0, can
    // free the dinosaur.
    Build({.wall = Wall{.startingCubes = 2}, .pieces = 2, .countingPieces = 1, .enemies = {Enemy("A", {0, 0.8f, -6})}});
    GameObject& piece = Object("P0");
    piece.SetActive(true);
    Seconds(0.5);
    piece.SetActive(false);
    piece.SetActive(true);
    EXPECT_EQ(mountain().PiecesLeft(), 0);
    EXPECT_TRUE(mountain().DinoFreed());
}

TEST_F(Mountain, ASinkingPieceStartsAFrameLaterAndGoesNearItsRestingPoint) {
    struct Case {
        float downSpeed;
        bool removed;
    } cases[] = {{2.0f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "downSpeed " << c.downSpeed);
        // The slab starts inactive, so the test decides the frame in which it comes into play.
        json slab = {{"name", "Slab"}, {"active", false}, {"position", {0, 0, 3}},
                     {"components", json::array({{{"type", "SinkingPiece"}, {"downSpeed", c.downSpeed},
                                                  {"restPoint", "Rest"}}})}};
        Build({.wall = Wall{.startingCubes = 0},
               .enemies = {Enemy("A", {0, 0.8f, -6})},
               .objects = {Point("Rest", {0, -1, 3}), slab}});
        Ref<GameObject> piece = &Object("Slab");
        piece->SetActive(true);
        Frames(1);
        EXPECT_EQ(piece->transform().position().y, 0.0f) << "not on the frame it came into play";
        Frames(1);
        EXPECT_NEAR(piece->transform().position().y, -c.downSpeed / 60.0f, 1e-5);
        // From y 0 to the rest point at -1 takes 0.5 s at speed 2, well inside this wait; at speed
        // 0 the slab never gets near and must stay.
        Seconds(2.0);
        if (!c.removed) {
            ASSERT_TRUE(piece);
            EXPECT_EQ(piece->transform().position().y, 0.0f);
            continue;
        }
        EXPECT_FALSE(piece);
    }
}

TEST_F(Mountain, TheLevelLowersTheCharactersDamageOnce) {
    Build({.wall = Wall{.startingCubes = 0}, .digDamageReduction = 12, .enemies = {Enemy("A", {0, 0.8f, -6})}});
    std::string error;
    // The expected value is taken from the character's template, so retuning its digDamage does
    // not break the test.
    const int damage =
        Assets::LoadTemplate("templates/player/Character.json", error)->GetComponent<Player>()->digDamage;
    EXPECT_EQ(player().DigDamage(), damage - 12);
    // A reduction applied every frame would show after this second.
    Seconds(1.0);
    EXPECT_EQ(player().DigDamage(), damage - 12);
}

TEST_F(Mountain, TheLossWatchChoosesOneEnemyOnce) {
    // Static so that the lambda needs no capture: only then does the plus turn it into a plain
    // function pointer, the form handed to both Add and Remove. It outlives a run, hence the
    // reset.
    static int changes;
    changes = 0;
    auto count = [] { ++changes; };
    Build({.wall = Wall{.startingCubes = 0}, .enemies = TwoEnemies()});
    GameObject& back = *player().stackHolder;
    mountain().WallFell();
    Frames(1);
    EXPECT_TRUE(mountain().LossWatchDone());
    EXPECT_NE(mountain().IsFinisher(Object("A")), mountain().IsFinisher(Object("B"))) << "exactly one is chosen";
    EXPECT_FALSE(back.activeSelf());

    const Ref<GameObject> chosen = mountain().finisher();
    back.SetActive(true);
    mountain().WallFell();
    LevelOutcome::Changed.Add(+count);
    Seconds(0.5);
    // Changed is reached through the class, not this level, so the listener is taken off before
    // the test ends.
    LevelOutcome::Changed.Remove(+count);
    EXPECT_EQ(changes, 0) << "the watch ran once";
    EXPECT_EQ(mountain().finisher(), chosen);
    EXPECT_TRUE(back.activeSelf());
}

// Mended: with no enemy in the list nobody is chosen, yet the carried stack
// is still hidden and the watch is over; level data with the list empty is refused.
TEST_F(Mountain, AnEmptyEnemyListChoosesNobodyAndIsReported) {
    Build({.wall = Wall{.startingCubes = 0}, .enemies = TwoEnemies()});
    // Emptied only after the build, since a level must load with enemies in its list.
    mountain().enemies.clear();
    mountain().WallFell();
    Frames(1);
    EXPECT_TRUE(mountain().LossWatchDone());
    EXPECT_FALSE(mountain().finisher());
    EXPECT_FALSE(mountain().IsFinisher(Object("A")) || mountain().IsFinisher(Object("B")));
    EXPECT_FALSE(player().stackHolder->activeSelf());

    std::vector<DataError> errors;
    SceneLoader::BuildScene("Empty", "levels/Empty.json",
                            R"({"objects": [{"name": "Mountain", "components": [{"type": "LevelOutcome"}]}]})", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "levels/Empty.json");
    EXPECT_EQ(errors[0].path, "/objects/0/components/0/enemies");
}
