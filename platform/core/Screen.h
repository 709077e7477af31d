// The screen the game is shown on: its size in pixels and the margins that
// notches and rounded corners take from it. The window (or the headless
// runner) sets them; cameras and the UI read them.
#pragma once

#include "platform/math/Math.h"

namespace dt {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    // Margins in pixels that notches and rounded corners take from the
    // screen: left, bottom, right, top.
    static Vec4 safeAreaMargins() { return safeMargins_; }
    static void SetSafeAreaMargins(Vec4 leftBottomRightTop) { safeMargins_ = leftBottomRightTop; }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline Vec4 safeMargins_{0.0f};
};

}  // namespace dt
