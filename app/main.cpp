// dinothaw: the game. With a display it opens a window; --headless runs the
// deterministic runner (with off-screen screenshots); "validate FILE…"
// checks data files.
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "app/autoplay/AutoPlayer.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/gl/OffscreenContext.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/Renderer.h"

#include <cstdio>
#include <memory>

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
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.Text().c_str());
        if (errors.empty())
            std::printf("%s: ok\n", file.c_str());
        else
            ++bad;
    }
    return bad == 0 ? 0 : 1;
}

// The headless runner; screenshots are drawn off-screen through EGL, on
// exactly the frames they ask for, so the run (and its trace) stays the same.
int RunHeadless(const dt::Options& o) {
    dt::HeadlessRunner runner(o);
    std::unique_ptr<dt::OffscreenContext> context;
    std::unique_ptr<dt::Renderer> renderer;
    dt::RenderSystem* drawing = nullptr;
    int failed = 0;
    if (!o.screenshots.empty() || !o.momentShots.empty()) {
        std::string error;
        context = dt::OffscreenContext::Create(dt::GlApi::Desktop33, error);
        if (context) {
            renderer = std::make_unique<dt::Renderer>(dt::GlApi::Desktop33);
            if (!renderer->ok()) error = renderer->error();
        }
        if (!context || !renderer->ok()) {
            std::fprintf(stderr, "dinothaw: cannot draw screenshots without a display: %s\n", error.c_str());
            return 3;
        }
        runner.onStart.push_back([&](dt::Engine& engine) {
            auto system = std::make_unique<dt::RenderSystem>(*renderer);
            for (const dt::Screenshot& s : o.screenshots) system->AddScreenshot({s.time, s.file});
            drawing = system.get();
            engine.AddSystem(std::move(system));
            if (auto* bot = engine.GetSystem<dt::AutoPlayer>())
                bot->TakeScreenshots(o.momentShots, [&](double t, const std::string& file) {
                    drawing->AddScreenshot({t, file});
                });
        });
        // The engine owns the render system and is gone when Run returns: count while it lives.
        runner.afterFrame.push_back([&](dt::Engine&) { failed = drawing->screenshotsFailed(); });
    }
    int code = runner.Run();
    return code != 0 ? code : failed > 0 ? 3 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    dt::Options options;
    int exitCode = 0;
    if (!dt::ParseOptionsOrSay(argc, argv, options, exitCode)) return exitCode;
    if (options.validate) return Validate(options);
    if (!options.headless) {
        std::string error;
        if (dt::WindowRunner(options).Run(exitCode, error)) return exitCode;
        std::fprintf(stderr, "dinothaw: %s; playing headless instead (see --headless in --help)\n", error.c_str());
    }
    return RunHeadless(options);
}
