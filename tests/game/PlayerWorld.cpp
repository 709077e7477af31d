/*
 * Assembles a playable level as JSON text, loads it into a fresh engine, and reads objects and
 * gauge values back by path. The build goes in a fixed order: the scene becomes the engine's
 * active one, its objects are constructed, the manager is put into Play, and one frame runs. The
 * lookups search the active scene, so they work only after a build.
 */
#include "tests/game/PlayerWorld.h"

#include "platform/data/SceneLoader.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dt::test {

void PlayerWorld::Build(const std::string& objects, const std::string& playerChanges) {
    MakeEngine(GameAssetsDir());
    // The added objects come first in the list and the player changes before moveSpeed, which is
    // why each must end in a comma and may also be empty.
    std::string text = R"({"objects": [)" + objects + R"(
        {"name": "GameManager", "components": [{"type": "GameManager", "player": "Player",
            "percentText": "Gauge/Percent", "fillAmount": "Gauge/Fill"}]},
        {"name": "Gauge", "components": [{"type": "Canvas"}], "children": [
            {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
        {"name": "Enemy", "components": [{"type": "Monster", "escapePos": ["Enemy"]}]},
        {"name": "Mountain", "components": [{"type": "LevelOutcome", "AllCountIce": )" +
                       std::to_string(allCountIce) + R"(, "wallParent": "WallCubes", "myMonsterEnemy": ["Enemy"]}]},
        {"name": "Ground", "components": [{"type": "GroundPlane"}]},
        {"name": "WallCubes"},
        {"template": "templates/player/CubePool.json", "name": "CubePool",
            "components": [{"type": "CubePool", "size": )" +
                       std::to_string(poolSize) + R"(}]},
        {"template": "templates/player/Character.json", "name": "Player", "position": [0, 0.8, 0],
            "components": [{"type": "Player", )" +
                       playerChanges + R"( "moveSpeed": 5}]}
    ]})";
    std::vector<DataError> errors;
    std::unique_ptr<Scene> scene = SceneLoader::BuildScene("PlayerWorld", "player world", text, errors);
    // Reports each data error before the assert stops the build.
    for (const DataError& e : errors) ADD_FAILURE() << e.Text();
    ASSERT_TRUE(scene);
    // Taken before the move, which leaves the pointer empty.
    Scene& live = *scene;
    engine_->ReplaceScene(std::move(scene));
    live.FinishConstruction(live.Roots());
    GameManager::Instance()->SetState(GameState::Play);
    Frames(1);
}

// The path must name an object in the active scene; a miss is recorded with its path.
GameObject& PlayerWorld::Object(const std::string& path) const {
    GameObject* o = engine_->activeScene()->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
}

std::string PlayerWorld::GaugeText() const { return Get<Text>("Gauge/Percent").text(); }
float PlayerWorld::GaugeFill() const { return Get<Image>("Gauge/Fill").fillAmount; }

}  // namespace dt::test
