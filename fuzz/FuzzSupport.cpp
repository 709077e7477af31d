#include "fuzz/FuzzSupport.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <unistd.h>

namespace dt::fuzz {

namespace fs = std::filesystem;

void StartEngine() {
    // Kept to the end of the process: destroyed among the other statics at
    // exit, it would clear an asset cache that is gone already.
    [[maybe_unused]] static Engine* engine = [] {
        Log::SetConsoleEnabled(false);
        EngineConfig config;
        config.assetsDir = DT_GAME_ASSETS;
        config.dataDir = EmptyDataFolder();
        config.quiet = true;
        return new Engine(config);
    }();
}

const std::string& EmptyDataFolder() {
    static const std::string folder = (fs::temp_directory_path() / ("dinothaw-fuzz-" + std::to_string(::getpid()))).string();
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    return folder;
}

}  // namespace dt::fuzz
