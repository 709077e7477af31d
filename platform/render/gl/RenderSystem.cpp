#include "platform/render/gl/RenderSystem.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/Renderer.h"

#include <algorithm>
#include <cstdio>

namespace dt {

namespace {
constexpr double kEpsilon = 1e-6;
}

RenderSystem::RenderSystem(Renderer& renderer) : renderer_(renderer) {}

void RenderSystem::AddScreenshot(ScreenshotRequest request) {
    auto at = std::upper_bound(shots_.begin() + static_cast<std::ptrdiff_t>(next_), shots_.end(), request.time,
                               [](double t, const ScreenshotRequest& r) { return t < r.time; });
    shots_.insert(at, std::move(request));
}

void RenderSystem::BeginFrame() {
    RenderQueue::Current().Clear();  // last frame's, kept for ShowLastFrame
    shotDue_ = next_ < shots_.size() && shots_[next_].time <= Time::unscaledTime() + kEpsilon;
    RenderQueue::Current().drawing = shotDue_ || static_cast<bool>(windowView);
}

void RenderSystem::Render() {
    queuedForWidth_ = Screen::width();
    queuedForHeight_ = Screen::height();
    if (windowView) DrawWindow();
    if (shotDue_) TakeScreenshots();
}

void RenderSystem::ShowLastFrame() {
    if (!windowView) return;
    // The queued UI is in pixels of the screen it was laid out on; the view
    // keeps its shape when the window is resized, so that screen, scaled, fits.
    int width = Screen::width(), height = Screen::height();
    Screen::SetSize(queuedForWidth_, queuedForHeight_);
    DrawWindow();
    Screen::SetSize(width, height);
}

void RenderSystem::DrawWindow() {
    PixelRect view = windowView();
    if (view.width <= 0 || view.height <= 0) return;
    if (windowSamples > 0) {
        if (!windowPicture_.Resize(view.width, view.height, windowSamples)) return;
        renderer_.Draw(windowPicture_.framebuffer(), view.width, view.height);
        windowPicture_.CopyToWindow(view);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);  // the bars
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_.Draw(0, view);
}

void RenderSystem::TakeScreenshots() {
    bool drawn = target_.Resize(shotWidth, shotHeight, shotSamples);
    if (drawn) {
        renderer_.Draw(target_.framebuffer(), shotWidth, shotHeight);
        target_.Read(picture_);
    }
    // Every request that is due gets this frame's picture.
    for (; next_ < shots_.size() && shots_[next_].time <= Time::unscaledTime() + kEpsilon; ++next_) {
        const ScreenshotRequest& shot = shots_[next_];
        std::string error = drawn ? "" : "the GL driver refused a " + std::to_string(shotWidth) + " x " +
                                             std::to_string(shotHeight) + " render target";
        if (drawn && PngFile::Write(shot.file, picture_, error)) {
            ++written_;
            std::printf("dinothaw: screenshot at %.3f s: %s\n", Time::unscaledTime(), shot.file.c_str());
        } else {
            ++failed_;
            std::fprintf(stderr, "dinothaw: screenshot at %.3f s: %s\n", shot.time, error.c_str());
        }
    }
}

void RenderSystem::EndFrame() { RenderQueue::Current().drawing = false; }

// What the old scene queued may name its textures, which go with it.
void RenderSystem::SceneUnloading(Scene& /*scene*/) { RenderQueue::Current().Clear(); }

}  // namespace dt
