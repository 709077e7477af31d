// Which level a load spawns, and the progress keys a won level writes.
#include "game/levels/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/services/PreferenceStore.h"
#include "tests/support/TestEngine.h"

#include <climits>
#include <map>

using namespace dt;

class LevelProgress : public test::EngineTest {
protected:
    struct Setup {
        int levels = 3;
        int bonusLevels = 0;
        bool hasBonusLevel = false;
        int bonusLevelStep = 3;
        int randomIndex = 0;
        std::map<std::string, int> prefs;
    };

    // A fresh load with the given progress; returns the manager after its Start.
    LevelManager& Load(const Setup& s) {
        DestroyEngine();
        data_ = std::make_unique<test::TempDir>();  // every case starts from its own progress
        MakeEngine();
        for (auto& [k, v] : s.prefs) Preferences::SetInt(k, v);
        Scene& scene = engine_->NewEmptyScene("Play");
        GameObject* o = scene.CreateObject("Manager");
        auto* lm = o->AddComponent<LevelManager>();
        std::string error;
        for (int i = 0; i < s.levels; ++i)
            lm->levels.push_back(Assets::LoadTemplate("templates/levels/Level" + std::to_string(i) + ".json", error));
        for (int i = 0; i < s.bonusLevels; ++i)
            lm->bonusLevels.push_back(Assets::LoadTemplate("templates/levels/Bonus" + std::to_string(i) + ".json", error));
        lm->hasBonusLevel = s.hasBonusLevel;
        lm->bonusLevelStep = s.bonusLevelStep;
        lm->randomIndex = s.randomIndex;
        scene.FinishConstruction(*o);
        Frames(1);
        return *lm;
    }
    std::string Spawned() const {
        for (GameObject* r : engine_->activeScene()->Roots())
            if (r->name != "Manager") return r->name;
        return "";
    }
};

TEST_F(LevelProgress, SpawnsTheLevelTheProgressDesignates) {
    struct Case {
        const char* what;
        Setup setup;
        const char* spawned;
        bool bonus;
    } cases[] = {
        {"first start ever", {.bonusLevels = 1, .hasBonusLevel = true}, "Level0", false},
        {"stored index", {.prefs = {{"LevelIndex", 2}}}, "Level2", false},
        {"third session plays a bonus level", {.bonusLevels = 1, .hasBonusLevel = true, .prefs = {{"Session", 3}}}, "Bonus0", true},
        {"bonus sessions switched off", {.bonusLevels = 1, .prefs = {{"Session", 3}}}, "Level0", false},
        {"step 0: session 3 is regular", {.bonusLevels = 1, .hasBonusLevel = true, .bonusLevelStep = 0, .prefs = {{"Session", 3}}}, "Level0", false},
        {"step -1: every session is a bonus", {.bonusLevels = 1, .hasBonusLevel = true, .bonusLevelStep = -1}, "Bonus0", true},
        {"no levels: nothing at all", {.levels = 0, .bonusLevels = 1, .hasBonusLevel = true, .prefs = {{"Session", 3}}}, "", false},
        // Mended: no bonus levels in a bonus session plays the regular level.
        {"bonus session without bonus levels", {.hasBonusLevel = true, .prefs = {{"Session", 3}}}, "Level0", false},
        // Mended: a stored index outside the list falls back to the first level.
        {"stored index out of range", {.prefs = {{"LevelIndex", 7}}}, "Level0", false},
    };
    for (const Case& c : cases) {
        LevelManager& lm = Load(c.setup);
        EXPECT_EQ(Spawned(), c.spawned) << c.what;
        EXPECT_EQ(lm.IsBonusLevel(), c.bonus) << c.what;
    }
    EXPECT_TRUE(Logged("LevelIndex 7 is not a level of 3"));
}

TEST_F(LevelProgress, WinningWritesTheProgressKeys) {
    struct Case {
        const char* what;
        Setup setup;
        int level, session;
        int index;  // -1: drawn at random
    } cases[] = {
        {"regular level 1", {}, 2, 2, 1},
        {"level 9 of 10", {.levels = 10, .prefs = {{"Level", 9}, {"LevelIndex", 8}, {"Session", 9}}}, 10, 10, 9},
        {"level 10 of 10: a random index", {.levels = 10, .prefs = {{"Level", 10}, {"LevelIndex", 9}, {"Session", 10}}}, 11, 11, -1},
        {"a bonus level leaves level and index",
         {.bonusLevels = 2, .hasBonusLevel = true, .prefs = {{"Level", 3}, {"LevelIndex", 2}, {"Session", 3}}}, 3, 4, 2},
        // Mended: the index played after an out-of-range one is the first; the next is saved.
        {"stored index out of range", {.prefs = {{"LevelIndex", 99}}}, 2, 2, 1},
        // Mended: counters at the largest value stay there instead of wrapping negative.
        {"counters at their largest",
         {.levels = 10, .prefs = {{"Level", INT_MAX}, {"LevelIndex", 9}, {"Session", INT_MAX}}}, INT_MAX, INT_MAX, -1},
        // Mended: negative counters are corrupt and read as their defaults.
        {"negative counters", {.prefs = {{"Level", -5}, {"LevelIndex", -2}, {"Session", -1}}}, 2, 2, 1},
    };
    for (const Case& c : cases) {
        LevelManager& lm = Load(c.setup);
        lm.SaveLevel();
        EXPECT_EQ(Preferences::GetInt("Level", 1), c.level) << c.what;
        EXPECT_EQ(Preferences::GetInt("Session", 1), c.session) << c.what;
        EXPECT_EQ(Preferences::GetInt("LevelUp"), 1) << c.what;
        int index = Preferences::GetInt("LevelIndex");
        if (c.index >= 0) {
            EXPECT_EQ(index, c.index) << c.what;
        } else {
            EXPECT_GE(index, 0) << c.what;
            EXPECT_LT(index, 10) << c.what;
            EXPECT_NE(index, 9) << "never the level just played";
        }
    }
}

TEST_F(LevelProgress, RandomIndexNeverRepeatsAndNeverHangs) {
    LevelManager& lm = Load({.levels = 4, .randomIndex = 1, .prefs = {{"LevelIndex", 2}}});
    for (int i = 0; i < 200; ++i) {
        int r = lm.GenerateRandomIndex();
        ASSERT_GE(r, 1);
        ASSERT_LT(r, 4);
        ASSERT_NE(r, 2);
    }
    // Mended: a pool with nothing but the stored index keeps it.
    lm.randomIndex = 3;
    Preferences::SetInt("LevelIndex", 3);
    EXPECT_EQ(lm.GenerateRandomIndex(), 3);
    lm.randomIndex = 9;
    EXPECT_EQ(lm.GenerateRandomIndex(), 3);
}
