#include "tests/game/LevelWorld.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cstdio>

namespace dt::test {

namespace {

using nlohmann::json;

// What every level has besides its mountain, wall, pool and character.
const char* const kFrame = R"([
    {"name": "GameManager", "components": [
        {"type": "GameManager", "player": "Player", "joystick": "Gauge/Joystick",
         "openingCamera": "Cameras/camera00", "playCamera": "Cameras/camera01", "thawCamera": "Cameras/camera02",
         "wallGauge": "HUD/SafetyUI"},
        {"type": "WallGauge", "fill": "Gauge/Fill", "percent": "Gauge/Percent"},
        {"type": "PanelManager", "hudPanel": "HUD", "gameOverPanel": "GameOver", "levelCompletePanel": "LevelComplete"},
        {"type": "Wallet"}]},
    {"name": "Gauge", "components": [{"type": "Canvas"}], "children": [
        {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Percent", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Joystick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                                            {"type": "FloatingJoystick"}]}]},
    {"name": "HUD", "components": [{"type": "HintBoard", "runHint": "HUD/RunHint", "digHint": "HUD/DigHint",
                                    "wallHint": "HUD/WallHint", "rideHint": "HUD/RideHint"}],
     "children": [{"name": "RunHint", "active": false}, {"name": "DigHint", "active": false},
                  {"name": "WallHint", "active": false}, {"name": "RideHint", "active": false},
                  {"name": "SafetyUI"}]},
    {"name": "GameOver", "active": false},
    {"name": "LevelComplete", "active": false},
    {"name": "Cameras", "children": [{"name": "camera00"}, {"name": "camera01", "active": false},
        {"name": "camera02", "active": false}, {"name": "camera03", "active": false},
        {"name": "camera04", "active": false}]},
    {"name": "Effects", "children": [{"name": "Confetti01", "active": false}, {"name": "Confetti02", "active": false}]},
    {"name": "WallCubes"},
    {"name": "Ground", "components": [{"type": "GroundPlane"}]}
])";

// The brute's parameters without its clips: the stand-in enemies' animator.
const char* const kStandInController = R"({
    "parameters": [{"name": "run", "type": "bool"}, {"name": "die", "type": "bool"},
                   {"name": "attack", "type": "trigger"}, {"name": "attackEnd", "type": "trigger"}],
    "states": [{"name": "Idle"}]
})";

// The finger comes down here. Push offsets are measured from this point and Centre returns to
// exactly it, so the stick then has no deflection.
const Vec2 kFinger{540, 800};

json At(Vec3 v) { return json::array({v.x, v.y, v.z}); }

// A component entry of a type with the given fields.
json Component(const char* type, const json& fields) {
    // The caller's fields are merged over the type. An omitted {} arrives as JSON null, which
    // update() rejects with an exception, hence the check.
    json c = {{"type", type}};
    if (fields.is_object()) c.update(fields);
    return c;
}

// The number is padded to two digits to match the slot names, so 3 gives "Wall/Slots/Slot03".
// "Wall" is the name SceneOf gives the zone.
std::string SlotPath(int i) {
    char path[32];
    std::snprintf(path, sizeof path, "Wall/Slots/Slot%02d", i);
    return path;
}

Asset<AnimatorController> StandInController() {
    static Asset<AnimatorController> controller = [] {
        std::string error;
        Asset<AnimatorController> c = AnimatorController::Parse("stand-in enemy", kStandInController, error);
        EXPECT_TRUE(c) << error;
        return c;
    }();
    return controller;
}

}  // namespace

// The bystander is written out by hand instead of through Enemy(), so it has no wall to go for, no
// speeds set and no Animator. It is still in the enemy list handed to the mountain.
LevelWorld::Level LevelWorld::CharacterLevel() {
    Level level;
    level.wall.reset();
    level.characterAt = Vec3(0.0f, 0.8f, 0.0f);
    level.playing = true;
    level.enemies = {json::object({{"name", "Enemy"}, {"components", json::array({Component("Monster", {})})}})};
    return level;
}

// The name is also the path to the enemy's own Animator and its entry in the mountain's list, so
// each enemy of a level needs a different one.
json LevelWorld::Enemy(const std::string& name, Vec3 position, const json& fields) {
    json monster = {{"type", "Monster"}, {"wall", "Wall"}, {"animator", name}, {"stepBackSpeed", 2},
                    {"walkSpeed", 3}, {"runSpeed", 4}, {"turnSpeed", 1000}};
    // Merged last so the test's values win: {"walkSpeed", 5} replaces the 3 and leaves the other
    // defaults alone.
    if (fields.is_object()) monster.update(fields);
    return {{"name", name}, {"tag", "Enemy"}, {"position", At(position)},
            {"components", json::array({monster, Component("Animator", {})})}};
}

// SceneOf does not add the dinosaur by itself; a test that wants it puts this entry in
// Level::objects.
json LevelWorld::FrozenDino(const json& fields) {
    return {{"template", "templates/monsters/Dino.json"}, {"name", "Dino"}, {"position", At({0.0f, 0.8f, 6.0f})},
            {"components", json::array({Component("Dino", fields)})}};
}

json LevelWorld::Point(const std::string& name, Vec3 position) { return {{"name", name}, {"position", At(position)}}; }

// Entries may name objects that come later in the list, as an enemy listed first names the Wall.
json LevelWorld::SceneOf(const Level& level) {
    json objects = json::array();
    json enemies = json::array();
    for (const json& e : level.enemies) {
        objects.push_back(e);
        // Reading a missing key from a const json is not allowed, so each enemy entry must carry a
        // name, even one written by hand.
        enemies.push_back(e["name"]);
    }
    for (const json& o : level.objects) objects.push_back(o);
    // These are separate from level.pieces: with 5 pieces and 2 counting pieces the mountain still
    // waits for five counts.
    for (int i = 0; i < level.countingPieces; ++i)
        objects.push_back({{"name", "P" + std::to_string(i)}, {"active", false},
                           {"components", json::array({Component("CountingPiece", {})})}});
    for (const json& o : json::parse(kFrame)) objects.push_back(o);

    json outcome = {{"pieceCount", level.pieces},
                    {"digDamageReduction", level.digDamageReduction},
                    {"wallCubeParent", "WallCubes"},
                    {"rideCamera", "Cameras/camera03"},
                    {"victoryCamera", "Cameras/camera04"},
                    {"victoryEffects", json::array({"Effects/Confetti01", "Effects/Confetti02"})},
                    {"enemies", enemies}};
    // Goes last so a test can replace any default above. The merge is shallow: a given
    // "victoryEffects" list replaces the whole list instead of adding to it.
    outcome.update(level.mountain);
    objects.push_back({{"name", "Mountain"}, {"components", json::array({Component("LevelOutcome", outcome)})}});

    if (level.wall) {
        json zone = {{"startingCubes", level.wall->startingCubes}};
        // With 0 the field is left out and the template's own slots stand. With 3 the list becomes
        // Slot00, Slot01 and Slot02.
        if (level.wall->slots > 0) {
            zone["slots"] = json::array();
            for (int i = 0; i < level.wall->slots; ++i) zone["slots"].push_back(SlotPath(i));
        }
        objects.push_back({{"template", "templates/ice/WallZone.json"},
                           {"name", "Wall"},
                           {"position", At(level.wall->position)},
                           {"components", json::array({Component("WallZone", zone)})}});
    }
    objects.push_back({{"template", "templates/player/CubePool.json"}, {"name", "CubePool"},
                       {"components", json::array({Component("CubePool", {{"size", level.poolSize}})})}});
    objects.push_back({{"template", "templates/player/Character.json"}, {"name", "Player"},
                       {"position", At(level.characterAt)},
                       {"components", json::array({Component("Player", level.character),
                                                   Component("JoystickSteering", {{"joystick", "Gauge/Joystick"}})})}});
    return {{"objects", objects}};
}

// Can be called several times in one test. Each call makes a new engine, so references from an
// earlier level must be fetched again.
void LevelWorld::Build(const Level& level) {
    MakeEngine(GameAssetsDir());
    // The new engine has seen no touch. A flag left set by the last level would make the next Push
    // send a move without a finger down.
    fingerDown_ = false;
    Scene& scene = LoadJson(SceneOf(level).dump());
    // Done before the first frame, so the animators start with their parameters. Enemies without
    // an Animator are passed over, and a controller that is already set is kept.
    for (const json& e : level.enemies)
        if (GameObject* o = scene.FindByPath(e["name"]))
            if (Animator* a = o->GetComponent<Animator>(); a && !a->controller) a->controller = StandInController();
    if (level.playing) gm().SetState(GameState::Play);
    Frames(1);
}

// Finds inactive objects too, which the tests need to check a panel that is still hidden.
GameObject& LevelWorld::Object(const std::string& path) const {
    GameObject* o = engine_->activeScene()->FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
}

std::string LevelWorld::GaugeText() const { return Get<Text>("Gauge/Percent").text(); }
float LevelWorld::GaugeFill() const { return Get<Image>("Gauge/Fill").fillAmount; }

// The count is read once, before the pieces go. With 5 pieces and 2 already counted, CountPiece
// runs three times; with none left it does not run.
void LevelWorld::FreeTheDinosaur() {
    for (int left = mountain().PiecesLeft(); left > 0; --left) mountain().CountPiece();
}

bool LevelWorld::Attacked(const Monster& enemy) { return enemy.animator && enemy.animator->GetTrigger("attack"); }

// Only the first push puts the finger down; later ones move it. Offsets do not add up: Push(100,
// 0) then Push(0, 100) leaves the finger at (540, 900).
void LevelWorld::Push(float dx, float dy) {
    if (!fingerDown_) Input::Current().QueueDown(0, kFinger);
    fingerDown_ = true;
    Input::Current().QueueMove(0, kFinger + Vec2(dx, dy));
    Frames(1);
}

// Queues only a move, so a Push must have put the finger down before.
void LevelWorld::Centre() {
    Input::Current().QueueMove(0, kFinger);
    Frames(1);
}

void LevelWorld::LetGo() {
    Input::Current().QueueUp(0, kFinger);
    // Lets the next Push start a new touch.
    fingerDown_ = false;
    Frames(1);
}

double LevelWorld::Now() { return Time::time(); }

}  // namespace dt::test
