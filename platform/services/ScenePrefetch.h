// Reads and parses, on the worker pool, the JSON files a scene names (its
// templates, levels, materials, clips) and the files those name, while the
// scene builds: the build, still on the main thread and in the same order,
// finds them parsed (ParsedFiles), waiting for a file being parsed and parsing
// one not begun yet itself, and only compares their text. The prefetch only
// warms that cache: a file it cannot read or parse is left to the build,
// which reports it as it always has. The assets that those files name and
// that a module can make ahead (PreparedAssets: pictures decoded, shapes
// painted) are made on the pool too, as soon as they are named. Without
// threads it does nothing.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace dt {

class ScenePrefetch {
public:
    // Starts the reading on the pool and returns.
    static void Run(const nlohmann::json& scene);
};

}  // namespace dt
