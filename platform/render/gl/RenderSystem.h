// Draws the engine's frames: every frame into a window when there is one, and
// off-screen for each screenshot that falls due. A window's frame goes into
// the game's view of the window (bars black): straight in where it is drawn
// without multisampling (a software rasteriser, where a copy would cost as
// much as the drawing), else multisampled off-screen and copied in.
//
// What the producers queued stays until the next frame begins, so a paused
// window can show its last frame again (uncovered, resized) without running one. It tells the render queue's
// producers when a frame will be drawn (RenderQueue::drawing, set at the start
// of the frame) and empties the queue at its end.
//
// Added by the app after the engine's own systems, so it draws after them.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/RenderTarget.h"

#include <functional>
#include <string>
#include <vector>

namespace dt {

class Renderer;

struct ScreenshotRequest {
    double time = 0.0;  // seconds since the start (unscaled)
    std::string file;
};

class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(Renderer& renderer);

    // Where the game's view is in the window's framebuffer, when drawing into a window; unset: off-screen only.
    std::function<PixelRect()> windowView;
    int windowSamples = 4;  // 0: straight into the window
    int shotWidth = 540, shotHeight = 960, shotSamples = 4;

    // The last frame again, into the window's view as it is now.
    void ShowLastFrame();

    // Written on the first frame whose time reaches request.time.
    void AddScreenshot(ScreenshotRequest request);
    int screenshotsWritten() const { return written_; }
    int screenshotsFailed() const { return failed_; }

    void BeginFrame() override;
    void Render() override;
    void EndFrame() override;
    void SceneUnloading(Scene& scene) override;

private:
    void TakeScreenshots();
    void DrawWindow();

    Renderer& renderer_;
    RenderTarget target_;
    RenderTarget windowPicture_;
    Texture picture_;
    std::vector<ScreenshotRequest> shots_;  // by time
    size_t next_ = 0;
    bool shotDue_ = false;
    int written_ = 0, failed_ = 0;
    int queuedForWidth_ = 0, queuedForHeight_ = 0;  // the Screen when the queue was filled
};

}  // namespace dt
