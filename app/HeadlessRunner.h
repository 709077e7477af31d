// The deterministic runner: fixed 1/60 s frames, a seeded random source,
// input from a script (or the autoplay bot) and a JSON-lines trace. Same
// seed and script, same trace.
#pragma once

#include "app/Options.h"

#include <functional>
#include <string>
#include <vector>

namespace dt {

class Engine;

class HeadlessRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr double kDefaultUntil = 10.0;     // without a script, --until or --autoplay
    static constexpr double kLevelTimeLimit = 600.0;  // autoplay without --until: game seconds per level at most

    explicit HeadlessRunner(Options options);
    // Runs to the end; the process exit code.
    int Run();

    // Called after every frame with the engine, e.g. to take screenshots.
    std::vector<std::function<void(Engine&)>> afterFrame;
    // Called once the engine exists and the first scene is loaded.
    std::vector<std::function<void(Engine&)>> onStart;

private:
    Options options_;
};

}  // namespace dt
