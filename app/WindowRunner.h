// Plays the game in a desktop window: real-time frames paced to the target
// frame rate, the mouse as the player's finger, screenshots on request.
#pragma once

#include "app/Options.h"

#include <string>

namespace dt {

class WindowRunner {
public:
    explicit WindowRunner(Options options);
    // False with the reason when no window could be opened (no display, no
    // GL 3.3); otherwise plays until the window closes (or --until) and sets
    // the process exit code.
    bool Run(int& exitCode, std::string& error);

private:
    Options options_;
};

}  // namespace dt
