/*
 * Runs the UI each frame: it flattens the trees of the active outermost canvases into elements_,
 * routes pointer events to buttons and joysticks, and paints the elements through UiPainter.
 * BeginFrame lays out before routing so that hits are tested against current places; Render lays
 * out again so that later changes are drawn. Parents stand before their children in elements_, so
 * painting walks forwards and hit testing backwards, topmost first. captures_ ties a finger to the
 * control it pressed and outlives the layouts, which rebuild elements_ from nothing.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DefaultFont.h"
#include "platform/ui/DynamicJoystick.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPainter.h"

#include <glm/gtc/matrix_transform.hpp>

#ifndef DT_DEFAULT_FONT
#define DT_DEFAULT_FONT "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
#endif

namespace dt {

namespace {
UiSystem* g_ui = nullptr;
// Registers a factory during static initialisation, so nothing here has to construct the system by
// hand.
const SystemRegistration kRegistration(UiSystem::kOrder, [](Engine&) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<UiSystem>();
});

// A canvas inside another canvas is laid out as part of the outer one.
bool IsNested(const Canvas& canvas) {
    // Starts at the parent, so a canvas does not count as nested in itself.
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return true;
    return false;
}
}  // namespace

UiSystem::UiSystem()
    : painter_(std::make_unique<UiPainter>(RenderQueue::Current())),
      rectType_(&TypeOf<RectTransform>()),
      imageType_(&TypeOf<Image>()),
      textType_(&TypeOf<Text>()),
      buttonType_(&TypeOf<Button>()),
      groupType_(&TypeOf<CanvasGroup>()),
      floatingType_(&TypeOf<FloatingJoystick>()),
      dynamicType_(&TypeOf<DynamicJoystick>()),
      safeAreaType_(&TypeOf<SafeArea>()) {
    g_ui = this;
    canvases_.reserve(16);
    order_.reserve(16);
    elements_.reserve(256);
    captures_.reserve(10);
}

UiSystem::~UiSystem() {
    // A system created later may have taken the pointer over, and then it must stay.
    if (g_ui == this) g_ui = nullptr;
}

UiSystem* UiSystem::Current() { return g_ui; }

void UiSystem::Add(Canvas& canvas) {
    // Adding a canvas twice has no effect; a second entry would lay it out and paint it twice.
    for (auto& c : canvases_)
        if (c == &canvas) return;
    canvases_.emplace_back(&canvas);
}

void UiSystem::Remove(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c == &canvas || !c; });
}

// ---- the frame ---------------------------------------------------------------------

void UiSystem::BeginFrame() {
    Layout();
    Route();
    // Animates after routing, so a press is seen in the same frame. The new scale reaches the
    // matrices in Render's layout.
    for (const Element& e : elements_)
        if (e.button && e.button->enabled()) e.button->Animate(e.interactable, Time::unscaledDeltaTime());
}

void UiSystem::Render() {
    RenderQueue& queue = RenderQueue::Current();
    if (!queue.drawing) return;
    Layout();
    Paint(queue);
}

void UiSystem::SceneUnloading(Scene&) {
    // Elements hold raw pointers into the scene, so they must go before its objects do. Fingers
    // still down lose their captures, and their later moves and lifts are ignored.
    elements_.clear();
    captures_.clear();
}

// ---- layout --------------------------------------------------------------------------

void UiSystem::Layout() {
    elements_.clear();
    order_.clear();
    // Dead references go first, because the loop below uses Get() without a null check.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    for (auto& ref : canvases_)
        if (Canvas* c = ref.Get(); c->isActiveAndEnabled() && !IsNested(*c)) order_.push_back(c);
    // World canvases first (they draw into the scene), then screen canvases by
    // sorting order; ties keep the order the canvases came in.
    auto key = [](const Canvas* c) { return std::pair(c->worldSpace() ? 0 : 1, c->worldSpace() ? 0 : c->sortingOrder); };
    // Insertion sort: swapping only on strictly smaller keys is what keeps ties in order, and the
    // list is short.
    for (size_t i = 1; i < order_.size(); ++i)
        for (size_t j = i; j > 0 && key(order_[j]) < key(order_[j - 1]); --j) std::swap(order_[j], order_[j - 1]);
    for (Canvas* c : order_) LayOutCanvas(*c);
}

void UiSystem::LayOutCanvas(Canvas& canvas) {
    GameObject& o = canvas.gameObject();
    Transform& t = o.transform();
    Element root;
    root.object = &o;
    // Scanned before anything else, since the code below needs the RectTransform and the children
    // inherit the canvas's own group settings.
    Scan(o, root);
    root.worldSpace = canvas.worldSpace();
    if (!root.worldSpace) {
        // Canvas units scaled to pixels, the canvas's centre at the screen's.
        Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
        float scale = canvas.ScaleFor(screen);
        Vec3 centre(screen * 0.5f, 0.0f);
        // Compares before each write, so a canvas that is already in place is left untouched.
        if (t.position() != centre) t.SetPosition(centre);
        if (t.rotation() != math::kIdentity) t.SetRotation(math::kIdentity);
        if (t.localScale() != Vec3(scale)) t.SetLocalScale(Vec3(scale));
        // A screen of 1080 × 1920 at scale 2 gives 540 × 960 canvas units, from (-270, -480)
        // around the centre.
        Vec2 size = screen / scale;
        root.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        root.pixelsPerUnit = scale;
    } else {
        RectTransform* rt = root.rectTransform;
        // A world canvas keeps its own transform and takes only size and pivot from the
        // RectTransform; without one it is 100 × 100 around its centre.
        Vec2 size = rt ? rt->sizeDelta : Vec2(100.0f), pivot = rt ? rt->pivot : Vec2(0.5f);
        root.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    // The root does not pass through RectTransform::Layout, so its rectangle is stored here.
    if (root.rectTransform) root.rectTransform->rect_ = root.rect;
    // Has to be read after the transform was set above, as every matrix below the canvas builds on
    // it.
    root.matrix = t.localToWorldMatrix();
    elements_.push_back(root);
    LayOutChildren(o, root);
}

void UiSystem::LayOutChildren(const GameObject& parent, const Element& up) {
    for (Transform* child : parent.transform().children()) {
        GameObject& o = child->gameObject();
        // Skipping an object here skips its whole subtree.
        if (!o.activeSelf() || !o.IsAlive()) continue;
        Element e;
        e.object = &o;
        e.worldSpace = up.worldSpace;
        e.pixelsPerUnit = up.pixelsPerUnit;
        // Inherited first, then narrowed by Scan: 0.5 above and a group of 0.5 here give 0.25, and
        // a child cannot switch interaction back on.
        e.alpha = up.alpha;
        e.interactable = up.interactable;
        e.blocksRaycasts = up.blocksRaycasts;
        Scan(o, e);
        if (RectTransform* rt = e.rectTransform) {
            e.rect = rt->Layout(up.rect);
        } else {
            // Without a RectTransform the object takes over its parent's area. Subtracting the
            // local position expresses it in the child's space: a left edge at -100 seen from a
            // child at 30 is -130. Rotation and scale are not taken out.
            Vec2 p(child->localPosition());
            e.rect = {up.rect.x - p.x, up.rect.y - p.y, up.rect.width, up.rect.height};
        }
        e.matrix = up.matrix * math::Compose(child->localPosition(), child->localRotation(), child->localScale());
        // A held button draws its whole subtree smaller, around its pivot.
        if (e.button && e.button->visualScale_ != 1.0f)
            e.matrix = glm::scale(e.matrix, Vec3(e.button->visualScale_, e.button->visualScale_, 1.0f));
        // Added before its children so that they draw on top. The recursion gets the local e and
        // not the stored copy, which moves when the vector grows.
        elements_.push_back(e);
        LayOutChildren(o, e);
    }
}

void UiSystem::Scan(const GameObject& object, Element& e) {
    for (auto& owned : object.components()) {
        Component* c = owned.get();
        if (!c->IsAlive()) continue;
        // Compares exact types by pointer, so a class derived from one of these is not recognised
        // by its base.
        const ComponentType* type = &c->type();
        if (type == rectType_) {
            e.rectTransform = static_cast<RectTransform*>(c);
        } else if (type == imageType_) {
            // An element draws one graphic: the first Image or Text listed wins, even when it is
            // disabled, as that is checked only in Paint.
            if (!e.image && !e.text) e.image = static_cast<Image*>(c);
        } else if (type == textType_) {
            if (!e.image && !e.text) e.text = static_cast<Text*>(c);
        } else if (type == buttonType_) {
            e.button = static_cast<Button*>(c);
        } else if (type == floatingType_ || type == dynamicType_) {
            e.joystick = static_cast<Joystick*>(c);
        } else if (type == groupType_ && c->enabled()) {
            // A disabled group never gets here, so the inherited values pass through unchanged.
            auto* g = static_cast<CanvasGroup*>(c);
            e.alpha *= math::Clamp01(g->alpha);
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        } else if (type == safeAreaType_ && c->enabled()) {
            // Before the RectTransform lays out; a RectTransform listed after it is found below.
            if (RectTransform* rt = object.GetComponent<RectTransform>()) static_cast<SafeArea*>(c)->Apply(*rt);
        }
    }
}

// ---- pointer routing -------------------------------------------------------------------

void UiSystem::Route() {
    // Events are handled in their given order, so a press and a lift within one frame still make a
    // click.
    for (const PointerEvent& e : Input::pointerEvents()) {
        switch (e.kind) {
            case PointerEvent::Down:
                Press(e.fingerId, e.position);
                break;
            case PointerEvent::Move:
                Drag(e.fingerId, e.position);
                break;
            case PointerEvent::Up:
                Lift(e.fingerId, e.position);
                break;
        }
    }
}

std::vector<UiSystem::Capture>::iterator UiSystem::FindCapture(int finger) {
    return std::find_if(captures_.begin(), captures_.end(), [finger](const Capture& c) { return c.finger == finger; });
}

void UiSystem::Press(int finger, Vec2 p) {
    // A finger holds at most one control; another Down before its Up is ignored.
    if (FindCapture(finger) != captures_.end()) return;
    // Buttons are asked before joysticks, so a button inside a joystick's area gets the press
    // whichever is drawn on top.
    if (Button* b = ButtonAt(p)) {
        b->pressed_ = true;
        captures_.push_back({finger, b, nullptr});
        return;
    }
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        Joystick* j = it->joystick;
        // A held joystick is passed over, so a second finger can reach another one beneath but not
        // take this one. World canvases are left out because p is in screen pixels.
        if (!j || !j->enabled() || j->held() || it->worldSpace || !it->blocksRaycasts || !Hits(*it, p)) continue;
        j->Press(finger, p, it->pixelsPerUnit);
        captures_.push_back({finger, nullptr, j});
        return;
    }
}

void UiSystem::Drag(int finger, Vec2 p) {
    auto c = FindCapture(finger);
    if (c == captures_.end()) return;
    // The joystick may have been released or taken by another finger since the press, so its own
    // finger number is checked too.
    if (Joystick* j = c->joystick.Get(); j && j->finger() == finger) j->Drag(p);
    if (Button* b = c->button.Get()) {
        // A button missing from the latest layout counts as not hit. The capture stays, so sliding
        // back onto the button shows it pressed again.
        const Element* e = Find(*b);
        b->pressed_ = e && Hits(*e, p);  // shown pressed only while the finger is over it
    }
}

void UiSystem::Lift(int finger, Vec2 p) {
    auto c = FindCapture(finger);
    if (c == captures_.end()) return;
    // Copied because erasing the capture invalidates c. The capture is gone before Click runs, so
    // whatever Click sets off finds the finger free.
    Ref<Button> button = c->button;
    Ref<Joystick> joystick = c->joystick;
    captures_.erase(c);
    if (Joystick* j = joystick.Get(); j && j->finger() == finger) j->Release();
    if (Button* b = button.Get()) {
        b->pressed_ = false;
        const Element* e = Find(*b);
        // Everything is checked again at the lift: a button switched off, hidden or left by the
        // finger since the press does not click.
        if (e && e->interactable && b->interactable && b->enabled() && Hits(*e, p)) b->Click();
    }
}

Button* UiSystem::ButtonAt(Vec2 p) const {
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        Button* b = it->button;
        // Buttons that cannot be pressed are passed over and do not block, so one lying beneath
        // them can still be found.
        if (!b || !b->enabled() || !b->interactable || !it->interactable || !it->blocksRaycasts || it->worldSpace) continue;
        if (Hits(*it, p)) return b;
    }
    return nullptr;
}

bool UiSystem::Hits(const Element& e, Vec2 p) {
    // Taking the point into the element's own space lets a plain rectangle test serve rotated and
    // scaled elements too.
    Vec4 local = glm::inverse(e.matrix) * Vec4(p, 0.0f, 1.0f);
    return e.rect.Contains(Vec2(local));
}

const UiSystem::Element* UiSystem::Find(const Component& c) const {
    for (const Element& e : elements_)
        if (e.button == &c || e.joystick == &c) return &e;
    return nullptr;
}

bool UiSystem::ScreenCenter(const GameObject& object, Vec2& out) const {
    for (const Element& e : elements_)
        if (e.object == &object && !e.worldSpace) {
            // The centre in screen pixels, as of the latest layout. out is left untouched when the
            // object has no element on a screen canvas.
            out = Vec2(e.matrix * Vec4(e.rect.center(), 0.0f, 1.0f));
            return true;
        }
    return false;
}

Button* UiSystem::FindBoundButton(const std::string& op, const int* arg) const {
    for (const Element& e : elements_) {
        Button* b = e.button;
        // Takes the first match in drawing order and does not look at blocksRaycasts, unlike
        // ButtonAt.
        if (b && b->enabled() && b->interactable && e.interactable && !e.worldSpace && b->IsBoundTo(op, arg)) return b;
    }
    return nullptr;
}

// ---- drawing ------------------------------------------------------------------------

const Font* UiSystem::DefaultFont() {
    if (!fontTried_) {
        // Set before the attempt, so a failure is logged once and not retried every frame.
        fontTried_ = true;
        std::string error;
        defaultFont_ = DefaultFont::Take(error);
        if (!defaultFont_) Log::Error("UI: " + error + "; texts without a font are not drawn");
    }
    return defaultFont_.get();
}

void UiSystem::Paint(RenderQueue& queue) {
    // The painter may still point at an earlier queue, so it is set before each painting.
    painter_->SetQueue(queue);
    for (const Element& e : elements_) {
        if (e.image && e.image->enabled()) painter_->PaintImage(*e.image, e.matrix, e.rect, e.alpha, e.worldSpace);
        if (e.text && e.text->enabled())
            if (const Font* font = e.text->font ? e.text->font.get() : DefaultFont())
                painter_->PaintText(*e.text, *font, e.matrix, e.rect, e.alpha, e.worldSpace);
        if (e.joystick && e.joystick->enabled() && e.joystick->held() && !e.worldSpace) {
            // Loaded when a joystick is first held. PaintJoystick takes the circle by reference,
            // so without it even a joystick with its own sprites is not drawn.
            if (!circle_) {
                std::string error;
                circle_ = Assets::Load<Sprite>("builtin/Circle", error);
            }
            if (circle_) painter_->PaintJoystick(*e.joystick, e.pixelsPerUnit, *circle_);
        }
    }
}

}  // namespace dt
