// The regular levels of the play scene: each file passes validation, loads
// in the play scene without a logged error, and holds what a level needs to
// be played through: a mountain that counts its pieces, a pool that never
// runs dry, blocks to dig, enemies that can open the level, wait and flee,
// and coins that can be picked up.
#include "game/economy/Coin.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelManager.h"
#include "game/monsters/Monster.h"
#include "game/player/IceBlock.h"
#include "game/wall/CubePool.h"
#include "game/player/Player.h"
#include "game/wall/WallZone.h"
#include "game/wall/CountingPiece.h"
#include "game/levels/LevelOutcome.h"
#include "platform/anim/Animator.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/GameRun.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace dt;

namespace {

template <class T>
std::vector<T*> AllIn(const GameObject& root) {
    std::vector<T*> found;
    root.GetComponentsInChildren(found, true);
    return found;
}

}  // namespace

class LevelData : public test::GameRun {
protected:
    // The play scene's own level list, read from a fresh load.
    std::vector<std::string> SceneLevels() {
        StartGame("Play", 1, 0.0f, kSceneLevels);
        std::vector<std::string> paths;
        for (const TemplateRef& level : GameManager::Instance()->levelManager()->levels) paths.push_back(level.path);
        return paths;
    }
    // Plays the level at that index of the list, as the saved progress would.
    GameObject& Spawn(int index, const std::string& rootName) {
        DestroyEngine();  // the last engine saves its preferences as it goes
        test::WriteFile(data_->path() + "/prefs.json",
                        "{\"LevelIndex\": " + std::to_string(index) + ", \"Level\": " + std::to_string(index + 1) + "}");
        StartGame("Play", 1, 0.0f, kSceneLevels);
        RunUntil(0.1);
        return Find(rootName);
    }
};

TEST_F(LevelData, TheTenRegularLevelsPassValidationAndLoad) {
    const std::vector<std::string> levels = SceneLevels();
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back("levels/Level" + std::to_string(i) + ".json");
    ASSERT_EQ(levels, expected);
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(levels[i]);
        for (const DataError& e : SceneLoader::ValidateFile(Assets::Resolve(levels[i]))) ADD_FAILURE() << e.Text();
        log_.clear();
        Spawn(static_cast<int>(i), "Level" + std::to_string(i + 1));
        EXPECT_FALSE(Logged("")) << (log_.empty() ? "" : log_.front().second);
        EXPECT_FALSE(Traced(R"("level":"error")")) << TraceText();
    }
}

TEST_F(LevelData, EachLevelHoldsWhatItsPlayNeeds) {
    const int count = static_cast<int>(SceneLevels().size());
    for (int i = 0; i < count; ++i) {
        const std::string name = "Level" + std::to_string(i + 1);
        SCOPED_TRACE(name);
        GameObject& level = Spawn(i, name);
        Player& player = *GameManager::Instance()->player;

        // The mountain counts down exactly its pieces.
        std::vector<LevelOutcome*> mountains = AllIn<LevelOutcome>(level);
        ASSERT_EQ(mountains.size(), 1u);
        LevelOutcome& mountain = *mountains[0];
        EXPECT_EQ(mountain.pieceCount, static_cast<int>(AllIn<CountingPiece>(level).size()));
        EXPECT_GT(player.DigDamage(), 0) << "the blocks can be broken";

        // Blocks to dig away from the mountain, and a pool for every cube the level can hold.
        std::vector<IceBlock*> blocks = AllIn<IceBlock>(level);
        long outside = std::count_if(blocks.begin(), blocks.end(),
                                     [](IceBlock* b) { return !b->gameObject().GetComponentInParent<LevelOutcome>(); });
        EXPECT_GE(outside, 6);
        EXPECT_LE(outside, 12);
        std::vector<WallZone*> walls = AllIn<WallZone>(level);
        std::vector<CubePool*> pools = AllIn<CubePool>(level);
        ASSERT_EQ(walls.size(), 1u);
        ASSERT_EQ(pools.size(), 1u);
        EXPECT_GE(pools[0]->size, walls[0]->startingCubes + player.cubesPerBlock * static_cast<int>(blocks.size()));

        // Two to four enemies, all known to the mountain: one opens the level,
        // at least one waits, and every one has somewhere to flee.
        std::vector<Monster*> enemies = AllIn<Monster>(level);
        EXPECT_GE(enemies.size(), 2u);
        EXPECT_LE(enemies.size(), 4u);
        EXPECT_EQ(mountain.enemies.size(), enemies.size());
        int opening = 0, waiting = 0;
        for (Monster* e : enemies) {
            opening += e->endsOpening;
            waiting += e->setsOutLate;
            EXPECT_FALSE(e->fleePoints.empty()) << e->gameObject().name;
            EXPECT_EQ(e->wall.Get(), walls[0]) << e->gameObject().name;
            EXPECT_TRUE(std::any_of(mountain.enemies.begin(), mountain.enemies.end(),
                                    [&](const Ref<GameObject>& m) { return m.Get() == &e->gameObject(); }))
                << e->gameObject().name;
        }
        EXPECT_EQ(opening, 1);
        EXPECT_GE(waiting, 1);

        // Coins that the character bumps into and that can play their pick-up.
        std::vector<Coin*> coins = AllIn<Coin>(level);
        EXPECT_GE(coins.size(), 3u);
        for (Coin* coin : coins) {
            const BoxCollider* box = coin->GetComponent<BoxCollider>();
            const Animator* animator = coin->gameObject().GetComponentInChildren<Animator>(true);
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isTrigger());
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->HasState("CoinPickUp"));
        }
    }
}
