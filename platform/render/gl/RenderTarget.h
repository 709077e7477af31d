// An off-screen picture to draw into (colour and depth, optionally
// multisampled) and read back as RGBA rows from the top.
#pragma once

#include "platform/render/Letterbox.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/Gl.h"

namespace dt {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // (Re)makes the buffers when the size or sample count changes; false when
    // the driver refuses them.
    bool Resize(int width, int height, int samples);
    GLuint framebuffer() const { return drawFbo_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Resolves the samples and copies the picture out.
    void Read(Texture& out);
    // Copies the picture into the window's framebuffer at view (scaled to
    // fit when the sizes differ) and blacks out the rest of the window.
    void CopyToWindow(const PixelRect& view);

private:
    void Free();
    void Resolve();
    GLuint drawFbo_ = 0, resolveFbo_ = 0;
    GLuint colour_ = 0, depth_ = 0, resolved_ = 0;
    int width_ = 0, height_ = 0, samples_ = -1;
    std::vector<uint8_t> rows_;
};

}  // namespace dt
