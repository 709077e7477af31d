// A small level for the enemy, mountain and dinosaur tests: a manager with
// its panels, cameras and HUD gauge, the mountain's state, the game's wall
// (at the origin, its slots along x at z = 0, so enemies stand at z = -1.5),
// the cube pool, the ground and the character, plus the objects a test adds.
// Enemies given as plain objects have no animation, so nothing strikes
// unless the test says so.
#pragma once

#include "game/flow/GameManager.h"
#include "game/monsters/Monster.h"
#include "game/monsters/Dino.h"
#include "game/wall/WallZone.h"
#include "game/levels/LevelOutcome.h"
#include "platform/core/ComponentType.h"
#include "tests/support/TestEngine.h"

#include <string>

namespace dt::test {

class MonsterWorld : public EngineTest {
protected:
    struct Level {
        Level(int cubes, std::string enemyList) : countCube(cubes), enemies(std::move(enemyList)) {}
        int countCube = 4;       // cubes in the wall at the start
        int allCountIce = 5;
        int reducePlayerDamage = 0;
        std::string enemies;     // the names of the mountain's enemy list, JSON: "\"A\", \"B\""
        std::string objects;     // more objects, each followed by a comma
        std::string dino = "null";  // the mountain's myMonster
    };
    // Builds the level and runs its first frame.
    void Build(const Level& level);

    // A bare enemy: no animation, no collider; fields as JSON, each followed by a comma.
    static std::string Enemy(const std::string& name, const std::string& position, const std::string& fields = "");

    GameObject& Object(const std::string& path) const;
    template <class T>
    T& Get(const std::string& path) const {
        T* c = Object(path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    Monster& enemy(const std::string& name) const { return Get<Monster>(name); }
    WallZone& wall() const { return Get<WallZone>("Wall"); }
    LevelOutcome& mountain() const { return *LevelOutcome::MyInstance(); }
    GameManager& gm() const { return *GameManager::Instance(); }

    // The play button: every enemy counts itself in on its next frame.
    void PressPlay() { gm().starting = true; }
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

};

}  // namespace dt::test
