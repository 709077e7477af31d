// The web build's screen: a WebGL 2 context on the page's canvas. The page
// keeps the canvas's pixel size at its CSS size times the device pixel ratio
// (capped) and publishes the safe-area insets; Sync hands both to the Screen.
// Touches from the html5 callbacks (and the mouse, as finger 0, in a desktop
// browser) go to Input as fingers, in canvas pixels with the origin at the
// bottom left, as the desktop window's do. The page neither scrolls nor
// zooms on them.
#pragma once

#include "platform/math/Math.h"

#include <functional>
#include <memory>
#include <string>

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenVisibilityChangeEvent;

namespace dt {

class BrowserCanvas {
public:
    // The canvas matched by selector ("#canvas"); null with the reason when it
    // has no WebGL 2.
    static std::unique_ptr<BrowserCanvas> Open(const std::string& selector, std::string& error);
    ~BrowserCanvas();
    BrowserCanvas(const BrowserCanvas&) = delete;
    BrowserCanvas& operator=(const BrowserCanvas&) = delete;

    // Once a frame, before the engine's: the Screen's size and safe area.
    void Sync();
    void FramebufferSize(int& width, int& height) const;

    // Called when the page is hidden (true) or shown again (false).
    std::function<void(bool hidden)> onHidden;

private:
    static constexpr int kFingers = 10;
    BrowserCanvas() = default;
    static int OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static int OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static int OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
    // CSS pixels from the canvas's top left to canvas pixels from its bottom left.
    Vec2 Pixel(long cssX, long cssY) const;
    // The finger a browser touch is: a free one when it starts, -1 when unknown.
    int Finger(long identifier, bool starting);

    std::string selector_;
    int context_ = 0;
    long touchIds_[kFingers];
    bool touchUsed_[kFingers] = {};
    bool mouseHeld_ = false;
};

}  // namespace dt
