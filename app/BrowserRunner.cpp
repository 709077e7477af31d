/*
 * Builds the canvas, the renderer and the engine in that order, since each step needs the one
 * before, then adds the drawing, the bot if asked for, and the first scene. After that the
 * browser's timestamps, in milliseconds, become the engine's ticks in seconds. A negative lastMs_
 * means there is no earlier frame to measure from, at the start and after a change of visibility.
 */
#include "app/BrowserRunner.h"

#include "app/autoplay/AutoPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/render/gl/BrowserCanvas.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/Renderer.h"

#include <emscripten/emscripten.h>

#include <algorithm>

// The text comes from a string_view, which need not end in a zero byte, so its length goes along.
EM_JS(void, dt_trace_line, (const char* text, int length), {
    if (Module.dtTrace) Module.dtTrace(UTF8ToString(text, length));
});

namespace dt {

namespace {
constexpr float kLongestFrame = 0.1f;  // a stall (a busy tab) is not a leap in game time
}  // namespace

BrowserRunner::BrowserRunner(Options options) : options_(std::move(options)) {}

BrowserRunner::~BrowserRunner() {
    // There is no engine when Start failed early. The sink is cleared after the shutdown, so lines
    // traced during it still reach the page.
    if (engine_) engine_->Shutdown();
    Trace::SetSink(nullptr);
}

bool BrowserRunner::Start(std::string& error) {
    canvas_ = BrowserCanvas::Open("#canvas", error);
    if (!canvas_) return false;
    canvas_->onHidden = [this](bool hidden) { SetHidden(hidden); };
    renderer_ = std::make_unique<Renderer>(GlApi::Es30);
    if (!renderer_->ok()) {
        error = "the shaders do not build on this WebGL: " + renderer_->error();
        return false;
    }
    Trace::SetSink([](std::string_view line) { dt_trace_line(line.data(), static_cast<int>(line.size())); });
    engine_ = std::make_unique<Engine>(MakeEngineConfig(options_, false));
    auto drawing = std::make_unique<RenderSystem>(*renderer_);
    // The page shapes the canvas as the game's view: it is the whole of it.
    drawing->windowView = [this] {
        PixelRect view;
        canvas_->FramebufferSize(view.width, view.height);
        return view;
    };
    drawing->windowSamples = 0;  // the canvas's own antialiasing, where the browser gives it
    engine_->AddSystem(std::move(drawing));
    if (options_.autoplay) {
        // The engine owns the bot; bot_ only watches it for the end of the run.
        auto player = std::make_unique<AutoPlayer>(options_.LevelsToPlay(false));
        bot_ = player.get();
        engine_->AddSystem(std::move(player));
    }
    if (!LoadFirstScene(*engine_, options_)) {
        error = "cannot load the first scene";
        return false;
    }
    return true;
}

bool BrowserRunner::Frame(double nowMs) {
    // Stamps of 1000 and 1016 give 0.016 s; a gap of 5000 ms gives 5 s, which the clamp below cuts
    // to 0.1.
    float dt = lastMs_ < 0 ? 1.0f / 60.0f : static_cast<float>((nowMs - lastMs_) / 1000.0);
    lastMs_ = nowMs;
    canvas_->Sync();
    engine_->Tick(std::clamp(dt, 0.0f, kLongestFrame));
    return !(bot_ && bot_->finished());
}

void BrowserRunner::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    lastMs_ = -1.0;  // the time away is no game time
    Log::Info(hidden ? "the page is hidden: paused" : "the page is shown again: playing");
    if (hidden)
        emscripten_pause_main_loop();
    else
        emscripten_resume_main_loop();
}

}  // namespace dt
