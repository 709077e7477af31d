// A small level for the character, ice block, cube and wall tests, built from
// the game's own templates: a manager already in Play with the HUD gauge, a
// mountain whose wall cubes go under "WallCubes", the ground, the cube pool and the
// character at the origin facing +z, plus whatever objects a test adds.
#pragma once

#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "game/levels/LevelOutcome.h"
#include "platform/core/ComponentType.h"
#include "tests/support/TestEngine.h"

#include <string>

namespace dt::test {

class PlayerWorld : public EngineTest {
protected:
    // Builds the level and runs its first frame, so that everything has
    // started. objects: more objects; playerChanges: fields of the
    // character's Player; both JSON, each entry followed by a comma.
    void Build(const std::string& objects = "", const std::string& playerChanges = "");
    int poolSize = 24;
    int allCountIce = 5;

    GameObject& Object(const std::string& path) const;
    template <class T>
    T& Get(const std::string& path) const {
        T* c = Object(path).GetComponent<T>();
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    Player& player() const { return *GameManager::Instance()->player; }
    LevelOutcome& mountain() const { return *LevelOutcome::MyInstance(); }
    std::string GaugeText() const;
    float GaugeFill() const;

};

}  // namespace dt::test
