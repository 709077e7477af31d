/*
 * Builds a small playable level out of JSON text and gives tests named access to what is in it.
 * Build splices the Level's values into one scene description, has SceneLoader turn it into a
 * Scene, hands that to the engine and steps one frame. Enemy produces JSON for Level::objects, so
 * its result has to be in the Level before Build runs. Object and Now then read the running
 * engine, which exists only once Build has made it.
 */
#include "tests/game/MonsterWorld.h"

#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"

namespace dt::test {

void MonsterWorld::Build(const Level& level) {
    MakeEngine(GameAssetsDir());
    // The Level's strings go in as raw JSON. objects sits directly before the GameManager entry,
    // so it is either empty or ends in a comma; enemies fills an array by itself and takes no
    // trailing comma; dino is either null or a name with its own quotes.
    std::string text = R"({"objects": [)" + level.objects + R"(
        {"name": "GameManager", "components": [
            {"type": "GameManager", "player": "Player", "percentText": "Gauge/Percent", "fillAmount": "Gauge/Fill",
             "joystick": "Gauge/Joystick", "camera00": "Cameras/camera00", "camera01": "Cameras/camera01",
             "camera02": "Cameras/camera02", "tipSlide": "HUD/TipSlide", "tipObject": "HUD/TipObject",
             "safetyUI": "HUD/SafetyUI"},
            {"type": "PanelManager", "hudPanel": "HUD", "gameOverPanel": "GameOver", "levelCompletePanel": "LevelComplete"},
            {"type": "Wallet"}]},
        {"name": "Gauge", "components": [{"type": "Canvas"}], "children": [
            {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
            {"name": "Joystick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                                                {"type": "FloatingJoystick"}]}]},
        {"name": "HUD", "children": [{"name": "TipSlide", "active": false}, {"name": "TipObject", "active": false},
                                     {"name": "SafetyUI"}]},
        {"name": "GameOver", "active": false},
        {"name": "LevelComplete", "active": false},
        {"name": "Cameras", "children": [{"name": "camera00"}, {"name": "camera01", "active": false},
            {"name": "camera02", "active": false}, {"name": "camera03", "active": false},
            {"name": "camera04", "active": false}]},
        {"name": "Effects", "children": [{"name": "Part01", "active": false}, {"name": "Part02", "active": false}]},
        {"name": "Mountain", "components": [{"type": "LevelOutcome", "AllCountIce": )" +
                       std::to_string(level.allCountIce) + R"(, "reducePlayerDamage": )" +
                       std::to_string(level.reducePlayerDamage) + R"(, "wallParent": "WallCubes", "myMonster": )" + level.dino +
                       R"(, "camera03": "Cameras/camera03", "camera04": "Cameras/camera04", "part01": "Effects/Part01",
             "part02": "Effects/Part02", "myMonsterEnemy": [)" + level.enemies + R"(]}]},
        {"name": "WallCubes"},
        {"name": "Ground", "components": [{"type": "GroundPlane"}]},
        {"template": "templates/player/CubePool.json", "name": "CubePool"},
        {"template": "templates/ice/WallZone.json", "name": "Wall",
            "components": [{"type": "WallZone", "countCube": )" +
                       std::to_string(level.countCube) + R"(}]},
        {"template": "templates/player/Character.json", "name": "Player", "position": [0, 0.8, -8]}
    ]})";
    std::vector<DataError> errors;
    std::unique_ptr<Scene> scene = SceneLoader::BuildScene("MonsterWorld", "monster world", text, errors);
    // Each loader error fails the test under its own text, even when a scene still came back.
    for (const DataError& e : errors) ADD_FAILURE() << e.Text();
    // A fatal assertion leaves only this function; the calling test carries on after Build.
    ASSERT_TRUE(scene);
    // Taken before the move below, which leaves the unique_ptr empty.
    Scene& live = *scene;
    engine_->ReplaceScene(std::move(scene));
    live.FinishConstruction(live.Roots());
    Frames(1);
}

// The trailing comma lets results be joined end to end in Level::objects. This only creates the
// object: to be on the mountain's list, its quoted name must also be in Level::enemies.
std::string MonsterWorld::Enemy(const std::string& name, const std::string& position, const std::string& fields) {
    return R"({"name": ")" + name + R"(", "tag": "Enemy", "position": )" + position +
           R"(, "components": [{"type": "Monster", )" + fields +
           R"( "backIceCube": "Wall", "speed02": 2, "speed03": 3, "beginSpeed": 4, "rotateSpeed": 1000}]},)";
}

// Get, and through it enemy() and wall(), looks objects up here, so a wrong path is reported as it
// was asked for.
GameObject& MonsterWorld::Object(const std::string& path) const {
    GameObject* o = engine_->activeScene()->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
}

// RunUntil returns this reading, so its result is a point on the engine's clock, not the time
// waited.
double MonsterWorld::Now() { return Time::time(); }

}  // namespace dt::test
