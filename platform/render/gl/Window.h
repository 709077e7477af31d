// The desktop window (GLFW), with an OpenGL 3.3 core context. It opens once,
// portrait 540 × 960 (times the monitor's scale on a high-DPI screen, and
// smaller where the screen is), resizable; F11 toggles full screen, Escape
// closes it.
//
// Whatever its shape, the game sees a 9:16 screen (the Letterbox's view):
// the Screen is set to the view's size in framebuffer pixels, and the left
// mouse button is finger 0 for Input in the view's pixels. A press on a bar
// is not a touch; a drag that leaves the view stops at its edge.
//
// The window is paused while it has lost the focus or is minimised: the
// runner then runs no frames.
#pragma once

#include "platform/render/Letterbox.h"

#include <memory>
#include <string>

struct GLFWwindow;
struct GLFWmonitor;

namespace dt {

class Window {
public:
    // Null with the reason when there is no display or no GL 3.3.
    static std::unique_ptr<Window> Open(int width, int height, const std::string& title, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ShouldClose() const;
    // Hands input to the engine's Input (queued for the next frame) and keeps the Screen at the view's size.
    void PollEvents();
    // Like PollEvents, but first waits for an event, at most seconds.
    void WaitEvents(double seconds);
    void SwapBuffers();
    // Takes the window off the screen at once, while the game shuts down behind it.
    void Hide();

    const Letterbox& letterbox() const { return letterbox_; }
    bool paused() const { return !focused_ || iconified_ || letterbox_.empty(); }
    // True once after the window's picture was lost or its size changed.
    bool TakeRefreshRequest();
    bool fullScreen() const;
    void ToggleFullScreen();

private:
    Window() = default;
    void Follow();  // the letterbox and the Screen after the window's sizes
    GLFWmonitor* MonitorUnderWindow() const;
    void ReleaseFinger();
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnFocus(GLFWwindow* w, int focused);
    static void OnIconify(GLFWwindow* w, int iconified);
    static void OnRefresh(GLFWwindow* w);

    GLFWwindow* window_ = nullptr;
    Letterbox letterbox_;
    bool held_ = false;
    bool focused_ = true, iconified_ = false, refresh_ = false;
    // The cursor as the last event left it, in window units from the top.
    double cursorX_ = 0, cursorY_ = 0;
    // Where the window was before full screen, to go back to.
    int windowedX_ = 0, windowedY_ = 0, windowedWidth_ = 0, windowedHeight_ = 0;
};

}  // namespace dt
