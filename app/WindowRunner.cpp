#include "app/WindowRunner.h"

#include "app/TraceFile.h"
#include "app/WindowLoop.h"
#include "app/autoplay/AutoPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"
#include "platform/ui/DefaultFont.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include <time.h>
#include <unistd.h>

namespace dt {

namespace {
constexpr int kWidth = 540, kHeight = 960;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

// Seconds since the process started (the kernel's start time, in clock
// ticks since boot), or 0 where that cannot be read.
double ProcessAge() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    size_t end = text.rfind(')');  // the command's name may hold spaces
    if (end == std::string::npos) return 0.0;
    size_t at = end + 2;
    for (int field = 3; field < 22 && at != std::string::npos; ++field) at = text.find(' ', at) + 1;
    timespec boot{};
    long ticks = sysconf(_SC_CLK_TCK);
    if (at == std::string::npos || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return 0.0;
    double started = std::stod(text.substr(at, text.find(' ', at) - at)) / static_cast<double>(ticks);
    return std::max(0.0, boot.tv_sec + boot.tv_nsec * 1e-9 - started);
}

// The loop's window: the GLFW window, the drawing into it and the system's clock.
class GlfwHost : public WindowLoop::Host {
public:
    GlfwHost(Window& window, RenderSystem& drawing) : window_(window), drawing_(drawing) {}

    void PollEvents() override { window_.PollEvents(); }
    bool CloseRequested() const override { return window_.ShouldClose(); }
    bool Paused() const override { return window_.paused(); }
    void Present() override {
        window_.TakeRefreshRequest();  // this frame was drawn at the window's size as it is
        window_.SwapBuffers();
    }
    void Idle(double seconds) override {
        window_.WaitEvents(seconds);
        if (window_.TakeRefreshRequest()) {
            drawing_.ShowLastFrame();
            window_.SwapBuffers();
        }
    }
    double Now() const override { return Seconds(Clock::now()); }
    // Events are read while waiting, so a close request cuts the wait short.
    void WaitUntil(double time) override {
        for (double now = Now(); now < time && !window_.ShouldClose(); now = Now()) window_.WaitEvents(time - now);
    }

private:
    Window& window_;
    RenderSystem& drawing_;
};
}  // namespace

WindowRunner::WindowRunner(Options options) : options_(std::move(options)) {}

bool WindowRunner::Run(int& exitCode, std::string& error) {
    TraceFile trace;
    if (std::string traceError; !trace.Open(options_.traceFile, traceError)) {
        std::fprintf(stderr, "dinothaw: %s\n", traceError.c_str());
        exitCode = 2;
        return true;
    }
    const double startedAt = Seconds(Clock::now()) - (options_.startUpTime ? ProcessAge() : 0.0);
    // The first frame's texts need it; the window takes the main thread meanwhile.
    DefaultFont::BuildEarly();
    std::unique_ptr<Window> window = Window::Open(kWidth, kHeight, "Dino Thaw", error);
    if (!window) return false;
    const double windowAt = Seconds(Clock::now());
    Renderer renderer(GlApi::Desktop33, Renderer::Programs::SpritesFirst);
    if (!renderer.ok()) {
        error = "the shaders do not build on this GL: " + renderer.error();
        return false;
    }
    const double rendererAt = Seconds(Clock::now());
    Engine engine(MakeEngineConfig(options_, false));
    auto system = std::make_unique<RenderSystem>(renderer);
    RenderSystem& drawing = *system;
    drawing.windowView = [&window] { return window->letterbox().view(); };
    // 4x multisampling halves a software rasteriser's frame rate: there the game draws without it.
    drawing.windowSamples = IsSoftwareRasteriser() ? 0 : 4;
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
    const double sceneAt = Seconds(Clock::now());

    WindowLoop loop;
    // The 3D programs are built after the first picture; a GL that cannot build them ends the window.
    loop.stopWhen = [&] {
        return !renderer.ok() || (bot && bot->finished()) ||
               (options_.until >= 0 && Time::unscaledTime() >= options_.until);
    };
    if (options_.startUpTime) {
        loop.onFirstFrame = [&] {
            double shownAt = Seconds(Clock::now());
            auto ms = [](double seconds) { return static_cast<int>(std::lround(seconds * 1000.0)); };
            std::printf("dinothaw: first frame %d ms after the start (window %d ms, shaders %d ms, first scene %d ms, "
                        "first frame %d ms)\n",
                        ms(shownAt - startedAt), ms(windowAt - startedAt), ms(rendererAt - windowAt),
                        ms(sceneAt - rendererAt), ms(shownAt - sceneAt));
            std::fflush(stdout);
        };
    }
    GlfwHost host(*window, drawing);
    loop.Run(engine, host);
    // The player sees the window go at once; the saving and freeing happen behind it.
    window->Hide();
    engine.Shutdown();
    if (!renderer.ok()) {
        std::fprintf(stderr, "dinothaw: the shaders do not build on this GL: %s\n", renderer.error().c_str());
        exitCode = 1;
        return true;
    }
    exitCode = drawing.screenshotsFailed() > 0 ? 3 : 0;
    return true;
}

}  // namespace dt
