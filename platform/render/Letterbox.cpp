/*
 * Fits the largest 9:16 view into the framebuffer once, in the constructor; the other methods only
 * read that result. ToView scales window units to pixels and flips y, and its result is what
 * Contains and Clamp expect.
 */
#include "platform/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace dt {

Letterbox::Letterbox(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight)
    : framebufferHeight_(framebufferHeight) {
    // The view stays 0 by 0 here, so Contains refuses every point and Clamp gives the origin.
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return;
    pixelsPerUnitX_ = windowWidth > 0 ? static_cast<double>(framebufferWidth) / windowWidth : 1.0;
    pixelsPerUnitY_ = windowHeight > 0 ? static_cast<double>(framebufferHeight) / windowHeight : 1.0;
    // Narrower than 9:16: full width, bars above and below; wider: full height, bars at the sides.
    if (static_cast<long>(framebufferWidth) * kAspectHeight <= static_cast<long>(framebufferHeight) * kAspectWidth) {
        // 1080 by 2400 pixels: 17280 is at most 21600, so the view is 1080 by 1920 with y at 240.
        view_.width = framebufferWidth;
        view_.height = std::min(framebufferHeight,
                                static_cast<int>(std::lround(framebufferWidth * double(kAspectHeight) / kAspectWidth)));
    } else {
        // 1920 by 1080 pixels: 607.5 rounds to a width of 608, with x at 656.
        view_.height = framebufferHeight;
        view_.width = std::min(framebufferWidth,
                               static_cast<int>(std::lround(framebufferHeight * double(kAspectWidth) / kAspectHeight)));
    }
    view_.x = (framebufferWidth - view_.width) / 2;
    view_.y = (framebufferHeight - view_.height) / 2;
}

Vec2 Letterbox::ToView(double windowX, double windowY) const {
    double x = windowX * pixelsPerUnitX_ - view_.x;
    double y = (framebufferHeight_ - windowY * pixelsPerUnitY_) - view_.y;
    return {static_cast<float>(x), static_cast<float>(y)};
}

bool Letterbox::Contains(Vec2 p) const {
    return !empty() && p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(view_.width) &&
           p.y < static_cast<float>(view_.height);
}

Vec2 Letterbox::Clamp(Vec2 p) const {
    if (empty()) return {0.0f, 0.0f};
    // The far edge is included, so a clamped point can lie at x equal to width, which Contains
    // refuses.
    return {std::clamp(p.x, 0.0f, static_cast<float>(view_.width)),
            std::clamp(p.y, 0.0f, static_cast<float>(view_.height))};
}

}  // namespace dt
