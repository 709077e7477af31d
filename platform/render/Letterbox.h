// Where the game's picture sits in a desktop window of any shape: the game
// is made for a portrait phone, so it always sees a 9:16 screen, the largest
// one that fits, centred, with bars beside or above it. The window reports
// the pointer in its own units from the top left; the game wants pixels of
// that 9:16 view from its bottom left. On a high-DPI screen the window's
// units and its framebuffer's pixels differ; the view is in pixels, so the
// picture and the UI (scaled to the view by the canvas) stay sharp.
#pragma once

#include "platform/math/Math.h"

namespace dt {

// A rectangle of whole pixels, origin at the bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class Letterbox {
public:
    static constexpr int kAspectWidth = 9, kAspectHeight = 16;

    Letterbox() = default;
    // The window's size in its own units and its framebuffer's in pixels.
    Letterbox(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);

    // The game's view in framebuffer pixels; empty when the window is (a minimised one).
    const PixelRect& view() const { return view_; }
    bool empty() const { return view_.width <= 0 || view_.height <= 0; }

    // A window position (units from the top left) in game pixels (from the view's bottom left).
    Vec2 ToView(double windowX, double windowY) const;
    // Whether a position in game pixels falls on the game rather than on a bar.
    bool Contains(Vec2 viewPosition) const;
    // The nearest point on the game's view: a drag that leaves it stops at its edge, as a finger does at a phone's.
    Vec2 Clamp(Vec2 viewPosition) const;

private:
    PixelRect view_;
    double pixelsPerUnitX_ = 1.0, pixelsPerUnitY_ = 1.0;
    int framebufferHeight_ = 0;
};

}  // namespace dt
