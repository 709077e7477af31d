// Drawing without a display for the rendering benchmarks: an EGL context on
// llvmpipe with two threads, the renderer and a render target.
#pragma once

#include "platform/render/gl/OffscreenContext.h"
#include "platform/render/gl/RenderTarget.h"
#include "platform/render/gl/Renderer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace dt::bench {

class OffscreenDrawing {
public:
    // Skips the benchmark, and ok() is false, when there is no GL to draw with.
    OffscreenDrawing(benchmark::State& state, int width, int height, int samples = 0) {
        setenv("LP_NUM_THREADS", "2", 0);  // before the first context: llvmpipe reads it once
        std::string error;
        context_ = OffscreenContext::Create(GlApi::Desktop33, error);
        if (!context_) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer_ = std::make_unique<Renderer>(GlApi::Desktop33);
        if (!renderer_->ok() || !target_.Resize(width, height, samples)) {
            state.SkipWithError("renderer or render target failed");
            return;
        }
        ok_ = true;
    }

    bool ok() const { return ok_; }
    OffscreenContext& context() { return *context_; }
    Renderer& renderer() { return *renderer_; }
    RenderTarget& target() { return target_; }

private:
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<Renderer> renderer_;
    RenderTarget target_;
    bool ok_ = false;
};

}  // namespace dt::bench
