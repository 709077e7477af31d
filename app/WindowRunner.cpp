#include "app/WindowRunner.h"

#include "app/TraceFile.h"
#include "app/autoplay/AutoPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace dt {

namespace {
constexpr int kWidth = 540, kHeight = 960;
constexpr float kLongestFrame = 0.1f;  // a stall (dragging the window) is not a leap in game time
}  // namespace

WindowRunner::WindowRunner(Options options) : options_(std::move(options)) {}

bool WindowRunner::Run(int& exitCode, std::string& error) {
    TraceFile trace;
    if (std::string traceError; !trace.Open(options_.traceFile, traceError)) {
        std::fprintf(stderr, "dinothaw: %s\n", traceError.c_str());
        exitCode = 2;
        return true;
    }
    std::unique_ptr<Window> window = Window::Open(kWidth, kHeight, "Dino Thaw", error);
    if (!window) return false;
    Renderer renderer(GlApi::Desktop33);
    if (!renderer.ok()) {
        error = "the shaders do not build on this GL: " + renderer.error();
        return false;
    }
    Engine engine(MakeEngineConfig(options_, false));
    auto system = std::make_unique<RenderSystem>(renderer);
    RenderSystem& drawing = *system;
    drawing.windowFrame = [&window](int& w, int& h) { window->FramebufferSize(w, h); };
    for (const Screenshot& s : options_.screenshots) drawing.AddScreenshot({s.time, s.file});
    engine.AddSystem(std::move(system));
    AutoPlayer* bot = nullptr;
    if (options_.autoplay) {
        auto player = options_.MakeBot(false);
        bot = player.get();
        bot->TakeScreenshots(options_.momentShots, [&drawing](double t, const std::string& file) {
            drawing.AddScreenshot({t, file});
        });
        engine.AddSystem(std::move(player));
    }

    if (!LoadFirstScene(engine, options_)) {
        exitCode = 1;
        return true;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now(), next = last;
    while (!window->ShouldClose() && !(bot && bot->finished())) {
        if (options_.until >= 0 && Time::unscaledTime() >= options_.until) break;
        window->PollEvents();
        auto now = Clock::now();
        float dt = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
        last = now;
        engine.Tick(dt);
        window->SwapBuffers();
        // Pace to the target frame rate even where the swap does not wait for the display.
        int fps = std::max(Application::targetFrameRate(), 1);
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (next < Clock::now()) next = Clock::now();
        std::this_thread::sleep_until(next);
    }
    engine.Shutdown();
    exitCode = drawing.screenshotsFailed() > 0 ? 3 : 0;
    return true;
}

}  // namespace dt
