// The UI's part of the frame. At the start of each frame, after input, it
// lays out every active canvas and routes this frame's pointer events: a
// press goes to the topmost interactable button under it, otherwise to the
// topmost joystick area under it; a release over the pressed button clicks
// it. Before the renderer draws it lays the canvases out again (so that this
// frame's changes show) and appends their triangles to the render queue.
// Layout, hit tests and routing work the same headless, without drawing.
#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/Rect.h"

#include <memory>
#include <string>
#include <vector>

namespace dt {

class Button;
class Canvas;
class Font;
class Image;
class Joystick;
class RectTransform;
class RenderQueue;
class Text;
class UiPainter;
struct Sprite;

class UiSystem : public EngineSystem {
public:
    // Draw before the renderer (registration order 50) and after input (−100).
    static constexpr int kOrder = 50;

    UiSystem();
    ~UiSystem() override;
    static UiSystem* Current();

    // Lays out every active canvas now.
    void Layout();
    // The topmost active, interactable button under a screen point, or null.
    Button* ButtonAt(Vec2 screenPoint) const;
    // Screen position of an element's centre after the last layout; false
    // when the object is not laid out on an active screen canvas.
    bool ScreenCenter(const GameObject& object, Vec2& out) const;
    // The first active, interactable button (in drawing order) bound to op.
    Button* FindBoundButton(const std::string& op, const int* arg) const;
    // Appends the triangles of every active canvas to queue.
    void Paint(RenderQueue& queue);

    // The bold rounded font of texts that name none; loaded on first use.
    const Font* DefaultFont();

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);

    void BeginFrame() override;
    void Render() override;
    void SceneUnloading(Scene&) override;

    // One laid-out object of a canvas, in drawing order.
    struct Element {
        GameObject* object = nullptr;
        RectTransform* rectTransform = nullptr;
        Image* image = nullptr;
        Text* text = nullptr;
        Button* button = nullptr;
        Joystick* joystick = nullptr;
        Mat4 matrix{1.0f};  // own space → screen pixels, or world units on a world canvas
        Rect rect;          // own space
        float alpha = 1;    // the CanvasGroups above, multiplied
        float pixelsPerUnit = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
        bool worldSpace = false;
    };
    const std::vector<Element>& elements() const { return elements_; }

private:
    struct Capture {
        int finger;
        Ref<Button> button;
        Ref<Joystick> joystick;
    };
    void LayOutCanvas(Canvas& canvas);
    void LayOutChildren(const GameObject& parent, const Element& parentElement);
    // Fills the element's component pointers and folds its CanvasGroup in.
    void Scan(const GameObject& object, Element& e);
    void Route();
    void Press(int finger, Vec2 p);
    void Drag(int finger, Vec2 p);
    void Lift(int finger, Vec2 p);
    const Element* Find(const Component& c) const;
    static bool Hits(const Element& e, Vec2 screenPoint);
    std::vector<Capture>::iterator FindCapture(int finger);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> order_;
    std::vector<Element> elements_;
    std::vector<Capture> captures_;
    std::unique_ptr<UiPainter> painter_;
    std::shared_ptr<Font> defaultFont_;
    std::shared_ptr<Sprite> circle_;  // joysticks without sprites
    bool fontTried_ = false;
    const ComponentType *rectType_, *imageType_, *textType_, *buttonType_, *groupType_, *floatingType_,
        *dynamicType_, *safeAreaType_;
};

}  // namespace dt
