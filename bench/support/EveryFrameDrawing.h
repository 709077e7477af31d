// An engine system that draws every frame into an off-screen picture, as a
// window is drawn, and waits for each picture to be finished.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/Renderer.h"

#include <functional>

namespace dt::bench {

class EveryFrameDrawing : public EngineSystem {
public:
    EveryFrameDrawing(Renderer& renderer, RenderTarget& target) : renderer_(renderer), target_(target) {}

    // Called once each picture is finished.
    std::function<void()> onDrawn;

    void BeginFrame() override { RenderQueue::Current().drawing = true; }
    void Render() override {
        renderer_.Draw(target_.framebuffer(), target_.width(), target_.height());
        glFinish();
        if (onDrawn) onDrawn();
    }
    void EndFrame() override {
        RenderQueue::Current().Clear();
        RenderQueue::Current().drawing = false;
    }

private:
    Renderer& renderer_;
    RenderTarget& target_;
};

}  // namespace dt::bench
