/*
 * Calls a named operation when the button is clicked and eases the button's look. The operation is
 * kept as text and looked up among the target's components at each click, by the same search that
 * Validate uses to report a bad binding beforehand. Animate derives the wanted colour and scale
 * from the interactable flags and pressed_, then moves the graphic's tint and visualScale_ towards
 * them step by step.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/data/Registry.h"
#include "platform/ui/Graphic.h"

namespace dt {

namespace {
// "Class.Operation" → ("Class", "Operation"); "Operation" → ("", "Operation").
std::pair<std::string_view, std::string_view> SplitOperation(std::string_view op) {
    size_t dot = op.find('.');
    if (dot == std::string_view::npos) return {{}, op};
    return {op.substr(0, dot), op.substr(dot + 1)};
}

struct Bound {
    Component* component = nullptr;
    const OperationInfo* operation = nullptr;
};

// The first live component of target that has the operation, as CallOperation finds it.
Bound FindBound(const GameObject& target, std::string_view op) {
    auto [cls, name] = SplitOperation(op);
    for (auto& c : target.components()) {
        // Without a class name any live component may answer, so the order of the components
        // decides between two that share an operation name.
        if (!c->IsAlive() || (!cls.empty() && c->type().name != cls)) continue;
        if (const OperationInfo* o = c->type().FindOperation(std::string(name))) return {c.get(), o};
    }
    return {};
}
}  // namespace

void Button::Reflect(Fields<Button>& f) {
    f.Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("fadeDuration", &Button::fadeDuration)
        .Field("pressedScale", &Button::pressedScale)
        .Field("target", &Button::target)
        .Field("operation", &Button::operation)
        .Field("argument", &Button::argument)
        .Op("Click", &Button::Click);
}
DT_COMPONENT(Button);

void Button::Validate(DataProblems& problems) const {
    // A button without an operation is valid: its click still reaches the listeners.
    if (operation.empty()) return;
    if (!target) {
        problems.push_back({"target", "the button's operation \"" + operation + "\" needs a target object"});
        return;
    }
    if (!FindBound(*target, operation).operation)
        problems.push_back({"operation", "\"" + target->Path() + "\" has no operation \"" + operation + "\""});
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

// Clearing pressed_ keeps a press cut short here from showing as held later, and clearing
// animated_ makes the next Animate jump to its state instead of fading from an old one.
void Button::OnDisable() {
    pressed_ = false;
    animated_ = false;
    visualScale_ = 1.0f;
}

bool Button::IsBoundTo(const std::string& op, const int* arg) const {
    if (operation.empty()) return false;
    auto [cls, name] = SplitOperation(operation);
    auto [wantCls, wantName] = SplitOperation(op);
    // A class name missing on either side matches any class: "Play" matches "HomePanel.Play", but
    // "ChestPanel.Play" does not.
    if (name != wantName || (!cls.empty() && !wantCls.empty() && cls != wantCls)) return false;
    return !arg || *arg == argument;
}

void Button::Click() {
    if (!interactable) return;
    Trace::Event("click").Str("path", gameObject().Path()).Str("operation", operation).Emit();
    if (!operation.empty()) {
        // A missing target or operation is logged and no more; the listeners below still run.
        GameObject* t = target.Get();
        Bound bound = t ? FindBound(*t, operation) : Bound{};
        if (bound.operation)
            bound.operation->call(*bound.component, argument);
        else
            Log::Error("button \"" + gameObject().Path() + "\": no operation \"" + operation + "\" on " +
                       (t ? "\"" + t->Path() + "\"" : std::string("its target (none)")));
    }
    onClick.Invoke();
    AnyClicked.Invoke();
}

void Button::Animate(bool groupInteractable, float dt) {
    bool live = interactable && groupInteractable;
    // Disabled outranks pressed: a held button that stops being interactable takes disabledColor
    // and goes back to full size.
    Color want = !live ? disabledColor : pressed_ ? pressedColor : normalColor;
    float wantScale = live && pressed_ ? pressedScale : 1.0f;
    // A change of state starts a new transition of fadeDuration from where the last one got to.
    if (!animated_ || want != toTint_ || wantScale != toScale_) {
        // The first step has nothing to fade from, so both ends are the wanted state.
        fromTint_ = animated_ ? currentTint_ : want;
        fromScale_ = animated_ ? visualScale_ : wantScale;
        toTint_ = want;
        toScale_ = wantScale;
        progress_ = 0;
        animated_ = true;
    }
    // With fadeDuration 0.1 a step of 0.025 s adds a quarter, so four steps finish; a duration of
    // 0 finishes at once and is never divided by.
    progress_ = fadeDuration > 0 ? std::min(1.0f, progress_ + dt / fadeDuration) : 1.0f;
    currentTint_ = Color::Lerp(fromTint_, toTint_, progress_);
    // Halfway into a press with pressedScale 0.92 this gives 1 + (0.92 - 1) * 0.5 = 0.96.
    visualScale_ = fromScale_ + (toScale_ - fromScale_) * progress_;
    if (Graphic* g = targetGraphic.Get()) g->tint = currentTint_;
}

}  // namespace dt
