// Reads and parses, on the worker pool, the JSON files a scene names (its
// templates, levels, materials, clips) and the files those name, before the
// scene builds: the build, still on the main thread and in the same order,
// then finds them parsed (ParsedFiles) and only compares their text. The
// prefetch only warms that cache: a file it cannot read or parse is left to
// the build, which reports it as it always has. The assets that those files
// name and that a module can make ahead (PreparedAssets: pictures decoded,
// shapes painted) are then started on the pool, and made while the scene
// builds. Without threads it does nothing.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace dt {

class ScenePrefetch {
public:
    // Blocks until every file the scene reaches is parsed; what is made ahead
    // goes on meanwhile.
    static void Run(const nlohmann::json& scene);
};

}  // namespace dt
