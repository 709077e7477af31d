// A GL context with no window and no display: EGL on Mesa's surfaceless
// platform (or the first EGL device), drawing only into render targets. This
// is how headless runs take screenshots and how tests render.
#pragma once

#include "platform/render/gl/Gl.h"

#include <memory>
#include <string>

namespace dt {

class OffscreenContext {
public:
    // Made current on this thread; null with the reason when EGL has no way.
    static std::unique_ptr<OffscreenContext> Create(GlApi api, std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    GlApi api() const { return api_; }
    void MakeCurrent();
    // "OpenGL ES 3.2 Mesa 22.3.6 / llvmpipe (…)".
    std::string Description() const;

private:
    OffscreenContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    GlApi api_ = GlApi::Desktop33;
};

}  // namespace dt
