// A tappable element. A press that lands on it and lifts while still over it
// clicks: the operation bound in scene data is called on target (with
// argument when the operation takes an int), then the listeners of onClick.
//
//     {"type": "Button", "target": "Canvas/HomePanel", "operation": "HomePanel.Play"}
//     {"type": "Button", "target": "Canvas/ChestPanel", "operation": "ChestPanel.ChooseChest", "argument": 3}
//
// While held it shrinks to pressedScale and takes pressedColor; when it (or a
// CanvasGroup above it) is not interactable it takes disabledColor, and
// presses pass through it to whatever lies below.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/Reflect.h"

#include <string>

namespace dt {

class Graphic;

class Button : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the image or text on the button's own object
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration = 0.1f;   // seconds of the colour and scale transitions
    float pressedScale = 0.92f;  // drawn size while held
    Ref<GameObject> target;
    std::string operation;  // "Class.Operation"
    int argument = 0;

    Event onClick;  // code listeners, after the bound operation
    // Every click of every button, after its own listeners (the tap sound).
    static inline Event AnyClicked;

    // Clicks now when interactable (the bound operation, then the listeners).
    void Click();
    bool IsPressed() const { return pressed_; }
    // True when the binding names op ("HomePanel.Play", or just "Play") and, when
    // given, the same argument.
    bool IsBoundTo(const std::string& op, const int* arg) const;

    void Awake() override;
    void OnDisable() override;

    static void Reflect(Fields<Button>& f);
    void Validate(DataProblems& problems) const;

private:
    friend class UiSystem;
    // Eases colour and drawn scale towards the state; groupInteractable is the
    // verdict of the CanvasGroups above.
    void Animate(bool groupInteractable, float dt);

    Color currentTint_{1.0f, 1.0f, 1.0f, 1.0f}, fromTint_, toTint_;
    float visualScale_ = 1.0f, fromScale_ = 1.0f, toScale_ = 1.0f;
    float progress_ = 1.0f;
    bool pressed_ = false;
    bool animated_ = false;  // the first step after activation jumps to the state
};

}  // namespace dt
