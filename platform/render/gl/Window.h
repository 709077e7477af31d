// The desktop window (GLFW): portrait 540 × 960 by default, resizable, with an
// OpenGL 3.3 core context. The left mouse button is finger 0 for Input, in
// framebuffer pixels with the origin at the bottom left; the Screen follows
// the framebuffer's size.
#pragma once

#include <memory>
#include <string>

struct GLFWwindow;

namespace dt {

class Window {
public:
    // Null with the reason when there is no display or no GL 3.3.
    static std::unique_ptr<Window> Open(int width, int height, const std::string& title, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ShouldClose() const;
    // Hands input to the engine's Input (queued for the next frame) and updates the Screen size.
    void PollEvents();
    void SwapBuffers();
    void FramebufferSize(int& width, int& height) const;

private:
    Window() = default;
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    float PixelX(double x) const;
    float PixelY(double y) const;

    GLFWwindow* window_ = nullptr;
    bool held_ = false;
    // The cursor as the last event left it, in window units from the top.
    double cursorX_ = 0, cursorY_ = 0;
};

}  // namespace dt
