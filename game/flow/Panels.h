// The five full-screen panels of the game.
#pragma once

#include "platform/data/Reflect.h"

#include <cstdint>

namespace dt {

enum class Panels : int32_t { HomePanel = 0, HUDPanel = 1, LevelCompletePanel = 2, GameOverPanel = 3, ChestPanel = 4 };

}  // namespace dt

DT_ENUM_VALUES(dt::Panels, {"HomePanel", 0}, {"HUDPanel", 1}, {"LevelCompletePanel", 2}, {"GameOverPanel", 3},
               {"ChestPanel", 4});
