// dinothaw: the game. With a display it opens a window; --headless runs the
// deterministic runner (with off-screen screenshots); "validate FILE…"
// checks data files; "sounds FOLDER" writes the game's sounds as WAV files.
#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "app/autoplay/AutoPlayer.h"
#include "platform/audio/SoundLibrary.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Engine.h"
#include "platform/core/LeakCheck.h"
#include "platform/data/AssetsFolder.h"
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

// Renders every sound of the game and writes each as FOLDER/NAME.wav.
int ExportSounds(const dt::Options& o) {
    for (int i = 0; i < dt::SoundLibrary::Count(); ++i) {
        const dt::SoundClip& clip = dt::SoundLibrary::Clip(i);
        const std::string file = o.soundsFolder + "/" + dt::SoundLibrary::At(i).name + ".wav";
        std::string error;
        if (!dt::WriteWav(file, clip, error)) {
            std::fprintf(stderr, "dinothaw: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", file.c_str(), clip.Seconds());
    }
    return 0;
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

int Run(int argc, char** argv) {
    dt::Options options;
    int exitCode = 0;
    if (!dt::ParseOptionsOrSay(argc, argv, options, exitCode)) return exitCode;
    dt::AssetsFolder assets = dt::FindAssetsFolder(dt::AssetsSearch::ForThisProcess(options.assetsDir));
    if (!assets.found()) {
        std::fprintf(stderr, "dinothaw: %s\n", assets.Error().c_str());
        return 1;
    }
    options.assetsDir = assets.path;
    if (options.validate) return Validate(options);
    if (options.exportSounds) return ExportSounds(options);
    if (!options.headless) {
        std::string error;
        if (dt::WindowRunner(options).Run(exitCode, error)) return exitCode;
        std::fprintf(stderr, "dinothaw: %s; playing headless instead (see --headless in --help)\n", error.c_str());
    }
    return RunHeadless(options);
}

}  // namespace

int main(int argc, char** argv) {
    int code = Run(argc, argv);
    dt::CheckLeaksNow();  // before the exit handlers unload the GL driver
    return code;
}
