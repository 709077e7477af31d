// A small level built from the game's own templates, for the tests of the
// character, the wall, the enemies, the mountain and the dinosaur. Every
// level has a manager with its panels, cameras, wallet and HUD gauge, the
// mountain's outcome record, the ground, the cube pool, a screen-wide
// joystick that steers the character (and the dinosaur once the ride hands
// it over) and the character; the wall zone, the enemies and whatever else
// a test needs are said in a Level.
#pragma once

#include "game/flow/GameManager.h"
#include "game/levels/LevelOutcome.h"
#include "game/monsters/Monster.h"
#include "game/player/Player.h"
#include "game/wall/WallZone.h"
#include "tests/support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace dt::test {

class LevelWorld : public EngineTest {
protected:
    // The game's wall zone, listed before the pool (which still fills first).
    // At the origin its slots run along x at z = 0, so enemies strike it from z = -1.5.
    struct Wall {
        int startingCubes = 4;
        int slots = 0;  // only the template's first slots; 0: all of them
        Vec3 position{0.0f};
    };
    struct Level {
        std::optional<Wall> wall = Wall{};
        int pieces = 5;          // the mountain's pieces between the dinosaur and freedom
        int countingPieces = 0;  // inactive counting pieces P0, P1, … that the test brings into play
        int digDamageReduction = 0;
        int poolSize = 24;
        std::vector<nlohmann::json> enemies;  // all in the mountain's list; see Enemy
        std::vector<nlohmann::json> objects;  // anything else, listed after the enemies
        nlohmann::json mountain = nlohmann::json::object();   // more fields of the LevelOutcome
        nlohmann::json character = nlohmann::json::object();  // fields of the Player over the template's
        Vec3 characterAt{0.0f, 0.8f, -8.0f};
        bool playing = false;  // in Play from the first frame, as after the opening
    };
    // The character's own ground: play under way, the character at the origin
    // facing +z, no wall, and one bystander enemy that never sets out.
    static Level CharacterLevel();

    // Builds the level and runs its first frame, so that everything has started.
    void Build(const Level& level);

    // An enemy that goes for the wall, at its own height. Its animator has the
    // brute's parameters and no clips: what the enemy is told shows, yet no
    // blow ever lands unless the test strikes. fields: of its Monster, over
    // the stand-in's speeds.
    static nlohmann::json Enemy(const std::string& name, Vec3 position, const nlohmann::json& fields = {});
    // The game's dinosaur, frozen behind the wall; fields of its Dino.
    static nlohmann::json FrozenDino(const nlohmann::json& fields = {});
    static nlohmann::json Point(const std::string& name, Vec3 position);

    GameObject& Object(const std::string& path) const;
    template <class T>
    T& Get(const std::string& path) const {
        T* c = Object(path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    GameManager& gm() const { return *GameManager::Instance(); }
    Player& player() const { return *Player::Instance(); }
    LevelOutcome& mountain() const { return *LevelOutcome::Instance(); }
    WallZone& wall() const { return Get<WallZone>("Wall"); }
    Monster& enemy(const std::string& name) const { return Get<Monster>(name); }
    std::string GaugeText() const;
    float GaugeFill() const;

    // The play button: every enemy counts itself in on its next frame.
    void PressPlay() { gm().PressPlay(); }
    // What the last piece of the mountain does: every piece still to go counts.
    void FreeTheDinosaur();
    // Whether the enemy has been told to attack since the test last reset it.
    static bool Attacked(const Monster& enemy);

    // A finger on the joystick pushed by (dx, dy) pixels from where it came
    // down, back at that point, and lifted; each runs one frame.
    void Push(float dx, float dy);
    void Centre();
    void LetGo();

    // Runs frames until done() holds or seconds have passed; the time it held, or -1.
    template <class Done>
    double RunUntil(Done done, double seconds) {
        for (int f = 0; f < static_cast<int>(seconds * 60.0 + 0.5); ++f) {
            Frames(1);
            if (done()) return Now();
        }
        return -1.0;
    }
    static double Now();

private:
    static nlohmann::json SceneOf(const Level& level);
    bool fingerDown_ = false;
};

}  // namespace dt::test
