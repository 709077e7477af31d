// The chest room's data: the validator refuses a room or a chest that play
// would trip over, naming the file and the field, and the bonus levels hold
// what a level needs, with more coins to pick up than a regular level.
#include "game/economy/Coin.h"
#include "game/levels/LevelManager.h"
#include "game/levels/LevelOutcome.h"
#include "game/monsters/Monster.h"
#include "game/wall/CountingPiece.h"
#include "platform/data/Assets.h"
#include "platform/data/SceneLoader.h"
#include "tests/support/GameRun.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace dt;
using Json = nlohmann::json;

class ChestRoomData : public test::GameRun {
protected:
    // A small room that passes: three chests, each with both kinds of prize, and three keys.
    static Json PlayableRoom() {
        Json room = {{"name", "Room"}, {"children", Json::array()}};
        Json panel = {{"type", "ChestPanel"}, {"chests", Json::array()}, {"keys", Json::array()}};
        for (const char* name : {"Left", "Middle", "Right"}) {
            room["children"].push_back({{"name", name},
                                        {"components",
                                         {{{"type", "Chest"},
                                           {"prizes",
                                            {{{"type", "Normal"}, {"template", "templates/chest/CoinPrize.json"}},
                                             {{"type", "Best"}, {"template", "templates/chest/BestPrize.json"}}}}}}}});
            room["children"].push_back({{"name", std::string("Key") + name}});
            panel["chests"].push_back(std::string("Room/") + name);
            panel["keys"].push_back(std::string("Room/Key") + name);
        }
        room["components"] = Json::array({panel});  // {panel} alone is the panel itself to clang
        return {{"objects", Json::array({room})}};
    }
    std::vector<std::string> Problems(const Json& scene) {
        const std::string file = data_->path() + "/room.json";
        test::WriteFile(file, scene.dump());
        std::vector<std::string> texts;
        for (const DataError& e : SceneLoader::ValidateFile(file)) texts.push_back(e.Text());
        return texts;
    }
};

TEST_F(ChestRoomData, TheValidatorRefusesARoomPlayWouldTripOver) {
    MakeEngine(test::GameAssetsDir());
    ASSERT_EQ(Problems(PlayableRoom()), std::vector<std::string>{});
    struct Case {
        const char* what;
        std::function<void(Json& room)> spoil;
        std::string field;  // the JSON path the message names
    } cases[] = {
        {"four chests", [](Json& r) { r["components"][0]["chests"].push_back("Room/Left"); },
         "/objects/0/components/0/chests"},
        {"no chests", [](Json& r) { r["components"][0]["chests"] = Json::array(); }, "/objects/0/components/0/chests"},
        {"two key icons", [](Json& r) { r["components"][0]["keys"].erase(0); }, "/objects/0/components/0/keys"},
        {"a chest without a Best prize", [](Json& r) { r["children"][0]["components"][0]["prizes"].erase(1); },
         "/objects/0/children/0/components/0/prizes"},
        {"a prize template without Prize",
         [](Json& r) {
             r["children"][2]["components"][0]["prizes"][0]["template"] = "templates/payout/FlyingCoin.json";
         },
         "/objects/0/children/2/components/0/prizes/0/template"},
        {"a prize entry with a misspelt member",
         [](Json& r) { r["children"][4]["components"][0]["prizes"][1]["tempalte"] = "templates/chest/BestPrize.json"; },
         "/objects/0/children/4/components/0/prizes/1/tempalte"},
        {"minRange above maxRange",
         [](Json& r) {
             r["children"].push_back(
                 {{"name", "Prize"}, {"components", {{{"type", "Prize"}, {"minRange", 61}, {"maxRange", 20}}}}});
         },
         "/objects/0/children/6/components/0/minRange"},
    };
    for (const Case& c : cases) {
        Json scene = PlayableRoom();
        c.spoil(scene["objects"][0]);
        std::vector<std::string> problems = Problems(scene);
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << testing::PrintToString(problems);
        EXPECT_NE(problems[0].find("room.json: " + c.field + ": "), std::string::npos) << c.what << ": " << problems[0];
    }
}

// Each bonus level spawns in a bonus session and holds a whole level: a
// mountain that counts its pieces, two to four enemies of which one opens
// the level, and more coins than any regular level.
TEST_F(ChestRoomData, TheBonusLevelsAreWholeLevelsRichInCoins) {
    StartGame("Play", 1, 0.0f, kSceneLevels);
    LevelManager& manager = *engine_->activeScene()->FindObjectOfType<LevelManager>();
    EXPECT_TRUE(manager.hasBonusLevel);
    EXPECT_EQ(manager.bonusLevelStep, 3);
    std::vector<std::string> bonus;
    for (const TemplateRef& level : manager.bonusLevels) bonus.push_back(level.path);
    ASSERT_EQ(bonus, (std::vector<std::string>{"levels/BonusSunset.json", "levels/BonusAurora.json"}));
    size_t regularCoins = 0;
    for (const TemplateRef& level : manager.levels) {
        std::vector<Coin*> coins;
        level->GetComponentsInChildren(coins, true);
        regularCoins = std::max(regularCoins, coins.size());
    }
    for (const std::string& path : bonus) {
        SCOPED_TRACE(path);
        for (const DataError& e : SceneLoader::ValidateFile(Assets::Resolve(path))) ADD_FAILURE() << e.Text();
    }
    // The bonus level is drawn at random: seeds until both have played (seeds
    // 1 to 8 all draw the first one).
    std::vector<std::string> spawned;
    for (uint64_t seed = 1; seed <= 16 && spawned.size() < bonus.size(); ++seed) {
        DestroyEngine();  // the last engine saves its preferences as it goes
        test::WriteFile(data_->path() + "/prefs.json", R"({"Session": 3})");
        log_.clear();
        StartGame("Play", seed, 0.0f, kSceneLevels);
        RunUntil(0.1);
        GameObject* level = nullptr;
        for (const char* name : {"BonusSunset", "BonusAurora"})
            if (GameObject* o = engine_->activeScene()->FindByPath(name)) level = o;
        ASSERT_NE(level, nullptr);
        if (std::find(spawned.begin(), spawned.end(), level->name) != spawned.end()) continue;
        spawned.push_back(level->name);
        SCOPED_TRACE(level->name);
        EXPECT_FALSE(Logged("")) << (log_.empty() ? "" : log_.front().second);

        std::vector<LevelOutcome*> outcomes;
        level->GetComponentsInChildren(outcomes, true);
        ASSERT_EQ(outcomes.size(), 1u);
        std::vector<CountingPiece*> pieces;
        level->GetComponentsInChildren(pieces, true);
        EXPECT_EQ(outcomes[0]->pieceCount, static_cast<int>(pieces.size()));
        std::vector<Monster*> enemies;
        level->GetComponentsInChildren(enemies, true);
        EXPECT_GE(enemies.size(), 2u);
        EXPECT_LE(enemies.size(), 4u);
        EXPECT_EQ(std::count_if(enemies.begin(), enemies.end(), [](Monster* m) { return m->endsOpening; }), 1);
        std::vector<Coin*> coins;
        level->GetComponentsInChildren(coins, true);
        EXPECT_GT(coins.size(), regularCoins);
    }
    EXPECT_EQ(spawned.size(), bonus.size());
}
