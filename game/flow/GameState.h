// The states of a level, as the game manager stores them.
#pragma once

#include "platform/data/Reflect.h"

#include <cstdint>

namespace dt {

enum class GameState : int32_t { Start = 0, Play = 1, GameOver = 2, Completed = 3, Replay = 4, Pause = 5 };

}  // namespace dt

DT_ENUM_VALUES(dt::GameState, {"Start", 0}, {"Play", 1}, {"GameOver", 2}, {"Completed", 3}, {"Replay", 4},
               {"Pause", 5});
