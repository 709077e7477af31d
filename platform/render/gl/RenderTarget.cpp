/*
 * Holds an off-screen picture that is drawn into one framebuffer, possibly multisampled, and
 * resolved into a second with one sample a pixel. Resize has to succeed before anything else is
 * useful; after drawing, CopyToWindow shows the picture in a view of the window, and Read brings
 * it back to memory as a Texture.
 */
#include "platform/render/gl/RenderTarget.h"

#include <cstring>

namespace dt {

RenderTarget::~RenderTarget() { Free(); }

// Zeroing the names makes a second call harmless, and drawFbo_ at 0 is the sign that there is no
// target.
void RenderTarget::Free() {
    if (drawFbo_) glDeleteFramebuffers(1, &drawFbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    GLuint buffers[] = {colour_, depth_, resolved_};
    for (GLuint b : buffers)
        if (b) glDeleteRenderbuffers(1, &b);
    drawFbo_ = resolveFbo_ = colour_ = depth_ = resolved_ = 0;
}

bool RenderTarget::Resize(int width, int height, int samples) {
    // After a failed attempt the sizes are recorded but drawFbo_ is 0, so asking for the same size
    // tries again.
    if (width == width_ && height == height_ && samples == samples_ && drawFbo_) return true;
    Free();
    width_ = width;
    height_ = height;
    // The count asked for is kept, not the one the driver allows. Otherwise asking for 8 where 4
    // is the limit would never match above and would rebuild the target on each call.
    samples_ = samples;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, static_cast<int>(maxSamples));
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The second buffer has one sample a pixel because glReadPixels can't read from a multisampled
    // framebuffer.
    glGenRenderbuffers(1, &resolved_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolved_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_);
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Free();
    return ok;
}

void RenderTarget::Resolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Resolving samples requires both rectangles to be the same size, so any scaling is left to a
    // later copy.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::CopyToWindow(const PixelRect& view) {
    if (!drawFbo_) return;
    // Only a picture of one sample a pixel may be scaled by the copy.
    bool direct = samples_ <= 0;
    // Without multisampling the drawn picture can be copied as it is, which saves one full copy.
    if (!direct) Resolve();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test limits clears and blits alike; left on, it could cut off the bars or part
    // of the picture.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, direct ? drawFbo_ : resolveFbo_);
    // At equal size each pixel is copied exactly; a 540 x 960 picture going into a 1080 x 1920
    // view is smoothed instead.
    bool sameSize = view.width == width_ && view.height == height_;
    glBlitFramebuffer(0, 0, width_, height_, view.x, view.y, view.x + view.width, view.y + view.height,
                      GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Needs a target from a successful Resize. Whatever out held is replaced.
void RenderTarget::Read(Texture& out) {
    Resolve();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    size_t row = static_cast<size_t>(width_) * 4;
    rows_.resize(row * height_);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads from the bottom row up; pictures go from the top.
    out.width = width_;
    out.height = height_;
    out.pixels.resize(rows_.size());
    // With a height of 4, row 0 of the picture comes from row 3 of what GL returned, and row 3
    // from row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * row], &rows_[static_cast<size_t>(height_ - 1 - y) * row], row);
    // The new version makes a GpuCache that already holds this texture upload it again.
    out.version++;
}

}  // namespace dt
