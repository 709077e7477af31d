#include "platform/render/gl/Window.h"

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/gl/Gl.h"

#include <GLFW/glfw3.h>

namespace dt {

namespace {
std::string g_glfwError;
void OnError(int /*code*/, const char* text) { g_glfwError = text ? text : "unknown error"; }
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
    glfwWindowHint(GLFW_SAMPLES, 4);
    GLFWwindow* w = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (w) {
        // 4x multisampling halves a software rasteriser's frame rate: there
        // the window draws without it.
        glfwMakeContextCurrent(w);
        if (IsSoftwareRasteriser()) {
            glfwDestroyWindow(w);
            glfwWindowHint(GLFW_SAMPLES, 0);
            w = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
        }
    }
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
    int fw = 0, fh = 0;
    window->FramebufferSize(fw, fh);
    Screen::SetSize(fw, fh);
    return window;
}

Window::~Window() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

bool Window::ShouldClose() const { return glfwWindowShouldClose(window_); }

void Window::PollEvents() {
    glfwPollEvents();
    int fw = 0, fh = 0;
    FramebufferSize(fw, fh);
    if (fw > 0 && fh > 0 && (fw != Screen::width() || fh != Screen::height())) Screen::SetSize(fw, fh);
}

void Window::SwapBuffers() { glfwSwapBuffers(window_); }

void Window::FramebufferSize(int& width, int& height) const { glfwGetFramebufferSize(window_, &width, &height); }

// Cursor positions come in window units from the top; the game wants
// framebuffer pixels from the bottom.
float Window::PixelX(double x) const {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    return static_cast<float>(x * (ww > 0 ? static_cast<double>(fw) / ww : 1.0));
}

float Window::PixelY(double y) const {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    return static_cast<float>(fh - y * (wh > 0 ? static_cast<double>(fh) / wh : 1.0));
}

void Window::OnMouseButton(GLFWwindow* w, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT || !Engine::HasCurrent()) return;
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    // Where the cursor was when the button went, not where it is by now.
    Vec2 p{self->PixelX(self->cursorX_), self->PixelY(self->cursorY_)};
    if (action == GLFW_PRESS && !self->held_) {
        self->held_ = true;
        Input::Current().QueueDown(0, p);
    } else if (action == GLFW_RELEASE && self->held_) {
        self->held_ = false;
        Input::Current().QueueUp(0, p);
    }
}

void Window::OnCursor(GLFWwindow* w, double x, double y) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
    self->cursorX_ = x;
    self->cursorY_ = y;
    if (self->held_ && Engine::HasCurrent()) Input::Current().QueueMove(0, {self->PixelX(x), self->PixelY(y)});
}

void Window::OnKey(GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(w, GLFW_TRUE);
}

}  // namespace dt
