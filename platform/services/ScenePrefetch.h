// Reads and parses, on the worker pool, the JSON files a scene names (its
// templates, levels, materials, clips) and the files those name, before the
// scene builds: the build, still on the main thread and in the same order,
// then finds them parsed (ParsedFiles) and only compares their text. The
// prefetch only warms that cache: a file it cannot read or parse is left to
// the build, which reports it as it always has. Without threads it does nothing.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace dt {

class ScenePrefetch {
public:
    // Blocks until every file the scene reaches is parsed.
    static void Run(const nlohmann::json& scene);
};

}  // namespace dt
