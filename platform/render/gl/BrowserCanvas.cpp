/*
 * Opens a WebGL 2 context on a canvas element and turns the browser's touch, mouse and visibility
 * events into calls on Input and onHidden. The event callbacks are static functions that get their
 * BrowserCanvas back through the user data pointer. Touch and mouse positions both pass through
 * Pixel, which asks for the canvas's sizes anew each time, and touches also pass through Finger,
 * which maps the browser's identifiers to small indices. Sync hands size and insets to Screen,
 * first at the end of Open and then whenever the caller runs it.
 */
#include "platform/render/gl/BrowserCanvas.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/html5_webgl.h>

// The page (web/index.html) measures env(safe-area-inset-*) in CSS pixels:
// left, bottom, right, top.
EM_JS(void, dt_safe_area_insets, (float* out), {
    var insets = Module.dtSafeAreaInsets ? Module.dtSafeAreaInsets() : [0, 0, 0, 0];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = insets[i];
});

namespace dt {

std::unique_ptr<BrowserCanvas> BrowserCanvas::Open(const std::string& selector, std::string& error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    // Emscripten reports failure as zero or a negative result code, so only a positive value is a
    // context.
    if (context <= 0) {
        error = "this browser has no WebGL 2 for " + selector;
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    std::unique_ptr<BrowserCanvas> canvas(new BrowserCanvas);
    canvas->selector_ = selector;
    canvas->context_ = static_cast<int>(context);
    const char* target = canvas->selector_.c_str();
    // The listeners keep this raw pointer. The object lives on the heap, so moving the unique_ptr
    // out to the caller leaves its address unchanged.
    void* self = canvas.get();
    emscripten_set_touchstart_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(target, self, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(target, self, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(target, self, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(target, self, EM_TRUE, OnMouse);
    emscripten_set_visibilitychange_callback(self, EM_FALSE, OnVisibility);
    canvas->Sync();
    return canvas;
}

BrowserCanvas::~BrowserCanvas() {
    // Listeners go first, so that no event can arrive with a pointer to a destroyed object. The
    // call removes every html5 listener of the module, including ones registered elsewhere.
    emscripten_html5_remove_all_event_listeners();
    emscripten_webgl_destroy_context(context_);
}

void BrowserCanvas::Sync() {
    int w = 0, h = 0;
    FramebufferSize(w, h);
    // A canvas without a size yet is left out, and SetSize runs only on a real change.
    if (w > 0 && h > 0 && (w != Screen::width() || h != Screen::height())) Screen::SetSize(w, h);
    float insets[4];
    dt_safe_area_insets(insets);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    // Canvas pixels per CSS pixel: a canvas 1080 wide shown at 360 gives 3, so an inset of 20
    // becomes 60. The width's ratio serves all four sides.
    float scale = cssWidth > 0 ? static_cast<float>(w / cssWidth) : 1.0f;
    Screen::SetSafeAreaMargins(Vec4(insets[0], insets[1], insets[2], insets[3]) * scale);
}

void BrowserCanvas::FramebufferSize(int& width, int& height) const {
    emscripten_get_canvas_element_size(selector_.c_str(), &width, &height);
}

Vec2 BrowserCanvas::Pixel(long cssX, long cssY) const {
    int w = 0, h = 0;
    FramebufferSize(w, h);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    double sx = cssWidth > 0 ? w / cssWidth : 1.0, sy = cssHeight > 0 ? h / cssHeight : 1.0;
    // The y axis is flipped after scaling: on a canvas 800 high shown at 400, a touch at cssY 100
    // gives 800 - 100 * 2 = 600.
    return {static_cast<float>(cssX * sx), static_cast<float>(h - cssY * sy)};
}

// Known identifiers are looked up before a free index is taken, so a repeated start keeps its
// finger. With all kFingers in use a new touch gets -1 and is ignored until it ends.
int BrowserCanvas::Finger(long identifier, bool starting) {
    for (int i = 0; i < kFingers; ++i)
        if (touchUsed_[i] && touchIds_[i] == identifier) return i;
    if (!starting) return -1;
    for (int i = 0; i < kFingers; ++i)
        if (!touchUsed_[i]) {
            touchUsed_[i] = true;
            touchIds_[i] = identifier;
            return i;
        }
    return -1;
}

int BrowserCanvas::OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
    auto* self = static_cast<BrowserCanvas*>(data);
    if (!Engine::HasCurrent()) return EM_TRUE;
    Input& input = Input::Current();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds touches that are merely still down; only those this event is about
        // are queued.
        if (!t.isChanged) continue;
        int finger = self->Finger(t.identifier, type == EMSCRIPTEN_EVENT_TOUCHSTART);
        if (finger < 0) continue;
        Vec2 p = self->Pixel(t.targetX, t.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            input.QueueDown(finger, p);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            input.QueueMove(finger, p);
        } else {
            // End and cancel both land here. The index is looked up and queued before it is freed
            // for the next touch.
            input.QueueUp(finger, p);
            self->touchUsed_[finger] = false;
        }
    }
    return EM_TRUE;  // no scrolling, zooming or emulated mouse events
}

int BrowserCanvas::OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
    auto* self = static_cast<BrowserCanvas*>(data);
    if (e->button != 0 || !Engine::HasCurrent()) return EM_FALSE;
    Input& input = Input::Current();
    Vec2 p = self->Pixel(e->targetX, e->targetY);
    // mouseHeld_ keeps the stream well formed: moves and ups count only after a down, so hovering
    // sends nothing.
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !self->mouseHeld_) {
        self->mouseHeld_ = true;
        input.QueueDown(0, p);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && self->mouseHeld_) {
        input.QueueMove(0, p);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && self->mouseHeld_) {
        self->mouseHeld_ = false;
        input.QueueUp(0, p);
    }
    return EM_TRUE;
}

int BrowserCanvas::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    auto* self = static_cast<BrowserCanvas*>(data);
    if (self->onHidden) self->onHidden(e->hidden);
    return EM_FALSE;
}

}  // namespace dt
