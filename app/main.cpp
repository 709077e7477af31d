// dinothaw: the game. With a display it opens a window; --headless runs the
// deterministic runner; "validate FILE…" checks data files.
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"

#include <cstdio>

namespace {

int Validate(const dt::Options& o) {
    dt::EngineConfig config;
    config.assetsDir = o.assetsDir;
    config.dataDir = o.dataDir;
    config.quiet = true;
    dt::Engine engine(config);
    int bad = 0;
    for (const std::string& file : o.validateFiles) {
        auto errors = dt::SceneLoader::ValidateFile(file);
        for (auto& e : errors) std::printf("%s\n", e.Text().c_str());
        if (errors.empty())
            std::printf("%s: ok\n", file.c_str());
        else
            ++bad;
    }
    return bad == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    dt::Options options;
    std::string message;
    int exitCode = 0;
    if (!dt::ParseOptions(argc, argv, options, message, exitCode)) {
        std::fprintf(exitCode == 0 ? stdout : stderr, "%s\n", message.c_str());
        return exitCode;
    }
    if (options.validate) return Validate(options);
    // The window comes with the renderer; until then every run is headless.
    return dt::HeadlessRunner(options).Run();
}
