// The states of a level, and where the game stands right now.
#pragma once

#include "platform/data/Reflect.h"

#include <cstdint>

namespace dt {

enum class GameState : int32_t { Start = 0, Play = 1, GameOver = 2, Completed = 3, Replay = 4, Pause = 5 };

// The state the game manager set last, and whether play has been pressed
// since the scene started. Every behaviour may read it; only the game
// manager writes it. Without a live manager the game stands at the start.
class PlayState {
public:
    static GameState Current() { return current_; }
    static bool Is(GameState state) { return current_ == state; }
    // The play button was pressed: enemies count themselves in.
    static bool PlayPressed() { return playPressed_; }

private:
    friend class GameManager;
    static inline GameState current_ = GameState::Start;
    static inline bool playPressed_ = false;
};

}  // namespace dt

DT_ENUM_VALUES(dt::GameState, {"Start", 0}, {"Play", 1}, {"GameOver", 2}, {"Completed", 3}, {"Replay", 4},
               {"Pause", 5});
