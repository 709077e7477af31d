#include "platform/render/gl/Window.h"

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/gl/Gl.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dt {

namespace {
std::string g_glfwError;
void OnError(int /*code*/, const char* text) { g_glfwError = text ? text : "unknown error"; }

Window& Of(GLFWwindow* w) { return *static_cast<Window*>(glfwGetWindowUserPointer(w)); }

// The asked size, keeping its shape, within nine tenths of the primary
// monitor's work area (where the window first shows).
void FitToScreen(int& width, int& height) {
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    if (!monitor) return;
    float scaleX = 1, scaleY = 1;
    glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);  // the window is scaled by this (GLFW_SCALE_TO_MONITOR)
    int x = 0, y = 0, areaWidth = 0, areaHeight = 0;
    glfwGetMonitorWorkarea(monitor, &x, &y, &areaWidth, &areaHeight);
    if (areaWidth <= 0 || areaHeight <= 0 || scaleX <= 0 || scaleY <= 0) return;
    double fit = std::min({1.0, 0.9 * areaWidth / (width * scaleX), 0.9 * areaHeight / (height * scaleY)});
    width = static_cast<int>(std::lround(width * fit));
    height = static_cast<int>(std::lround(height * fit));
}
}  // namespace

std::unique_ptr<Window> Window::Open(int width, int height, const std::string& title, std::string& error) {
    glfwSetErrorCallback(OnError);
    if (!glfwInit()) {
        error = "no display to open a window on (" + g_glfwError + ")";
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // No multisampling here: where the GPU affords it the picture is drawn
    // multisampled off-screen and copied in (see RenderSystem), so the window
    // opens once, whatever the renderer turns out to be.
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 0);
    FitToScreen(width, height);
    GLFWwindow* w = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!w) {
        error = "cannot open an OpenGL 3.3 window (" + g_glfwError + ")";
        glfwTerminate();
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window);
    window->window_ = w;
    glfwSetWindowUserPointer(w, window.get());
    glfwMakeContextCurrent(w);
    glfwSwapInterval(1);
    glfwSetMouseButtonCallback(w, OnMouseButton);
    glfwGetCursorPos(w, &window->cursorX_, &window->cursorY_);
    glfwSetCursorPosCallback(w, OnCursor);
    glfwSetKeyCallback(w, OnKey);
    glfwSetWindowFocusCallback(w, OnFocus);
    glfwSetWindowIconifyCallback(w, OnIconify);
    glfwSetWindowRefreshCallback(w, OnRefresh);
    window->Follow();
    return window;
}

Window::~Window() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

bool Window::ShouldClose() const { return glfwWindowShouldClose(window_); }

void Window::PollEvents() {
    glfwPollEvents();
    Follow();
}

void Window::WaitEvents(double seconds) {
    glfwWaitEventsTimeout(seconds);
    Follow();
}

void Window::SwapBuffers() { glfwSwapBuffers(window_); }

void Window::Hide() { glfwHideWindow(window_); }

bool Window::TakeRefreshRequest() { return std::exchange(refresh_, false); }

// Read on every round rather than from the resize callbacks: a size that
// changed while a frame (or a scene load) held the loop is seen at the next
// look, whatever order the window system's events came in.
void Window::Follow() {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    Letterbox now(ww, wh, fw, fh);
    if (now.view() == letterbox_.view() && !letterbox_.empty()) {
        letterbox_ = now;  // the same view; the window's units may still have changed
        return;
    }
    letterbox_ = now;
    refresh_ = true;
    if (!letterbox_.empty()) Screen::SetSize(letterbox_.view().width, letterbox_.view().height);
}

bool Window::fullScreen() const { return glfwGetWindowMonitor(window_) != nullptr; }

GLFWmonitor* Window::MonitorUnderWindow() const {
    int x = 0, y = 0, w = 0, h = 0, count = 0;
    glfwGetWindowPos(window_, &x, &y);
    glfwGetWindowSize(window_, &w, &h);
    int cx = x + w / 2, cy = y + h / 2;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        int mx = 0, my = 0;
        glfwGetMonitorPos(monitors[i], &mx, &my);
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        if (mode && cx >= mx && cy >= my && cx < mx + mode->width && cy < my + mode->height) return monitors[i];
    }
    return glfwGetPrimaryMonitor();
}

void Window::ToggleFullScreen() {
    if (fullScreen()) {
        glfwSetWindowMonitor(window_, nullptr, windowedX_, windowedY_, windowedWidth_, windowedHeight_, GLFW_DONT_CARE);
    } else if (GLFWmonitor* monitor = MonitorUnderWindow()) {
        glfwGetWindowPos(window_, &windowedX_, &windowedY_);
        glfwGetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        // The monitor's own mode: full screen without a change of mode.
        const GLFWvidmode* mode = glfwGetVideoMode(monitor);
        if (mode) glfwSetWindowMonitor(window_, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    }
    Follow();
}

// A finger held when the window goes away (focus lost, minimised) would
// never see its release: it lifts where it was.
void Window::ReleaseFinger() {
    if (!held_ || !Engine::HasCurrent()) return;
    held_ = false;
    Input::Current().QueueUp(0, letterbox_.Clamp(letterbox_.ToView(cursorX_, cursorY_)));
}

void Window::OnMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || !Engine::HasCurrent()) return;
    Window& self = Of(w);
    // Where the cursor was when the button went, not where it is by now.
    Vec2 p = self.letterbox_.ToView(self.cursorX_, self.cursorY_);
    if (action == GLFW_PRESS && !self.held_ && self.letterbox_.Contains(p)) {
        self.held_ = true;
        Input::Current().QueueDown(0, p);
    } else if (action == GLFW_RELEASE && self.held_) {
        self.held_ = false;
        Input::Current().QueueUp(0, self.letterbox_.Clamp(p));
    }
}

void Window::OnCursor(GLFWwindow* w, double x, double y) {
    Window& self = Of(w);
    self.cursorX_ = x;
    self.cursorY_ = y;
    if (self.held_ && Engine::HasCurrent())
        Input::Current().QueueMove(0, self.letterbox_.Clamp(self.letterbox_.ToView(x, y)));
}

void Window::OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
    if (action != GLFW_PRESS) return;
    if (key == GLFW_KEY_ESCAPE) glfwSetWindowShouldClose(w, GLFW_TRUE);
    if (key == GLFW_KEY_F11) Of(w).ToggleFullScreen();
}

void Window::OnFocus(GLFWwindow* w, int focused) {
    Window& self = Of(w);
    self.focused_ = focused == GLFW_TRUE;
    if (!self.focused_) self.ReleaseFinger();
}

void Window::OnIconify(GLFWwindow* w, int iconified) {
    Window& self = Of(w);
    self.iconified_ = iconified == GLFW_TRUE;
    if (self.iconified_) self.ReleaseFinger();
}

void Window::OnRefresh(GLFWwindow* w) { Of(w).refresh_ = true; }

}  // namespace dt
