// Where a press goes: the topmost interactable button, else the joystick
// below.
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "tests/ui/RoutingScene.h"

using namespace dt;

namespace {
// The middle of a 1080 by 1920 screen, where High lies over Low.
const Vec2 kCentre(540, 960);
// The middle of Off, 600 below the centre. Low ends at 760, so only the joystick is underneath.
const Vec2 kOff(540, 360);
}  // namespace

TEST_F(Routing, TheTopmostInteractableButtonWins) {
    Load(kRoutingScene);
    // The label on top of High has no button of its own and must not stop the press.
    Tap(kCentre);
    EXPECT_EQ(hits(), std::vector<int>{2});
    EXPECT_FALSE(Get<FloatingJoystick>("Canvas/Stick").held());

    Get<Button>("Canvas/Panel/High").interactable = false;
    Tap(kCentre);
    EXPECT_EQ(hits(), (std::vector<int>{2, 1})) << "a non-interactable button lets the press through";

    // High reaches 100 to each side of the centre and Low 200, so 150 hits Low alone. This holds
    // whether High is interactable or not.
    Tap(kCentre + Vec2(150, 0));
    EXPECT_EQ(hits(), (std::vector<int>{2, 1, 1})) << "Low shows around High";
}

TEST_F(Routing, ANonInteractableButtonSwallowsNothingAndDoesNotFire) {
    Load(kRoutingScene);
    auto& stick = Get<FloatingJoystick>("Canvas/Stick");
    // Held is checked between press and release, since the joystick lets go on Up.
    Down(kOff);
    EXPECT_TRUE(stick.held()) << "the press went through to the joystick";
    Up(kOff);
    EXPECT_TRUE(hits().empty());
    EXPECT_FALSE(stick.held());

    // Not interactable through its group, or not hit at all: the same.
    Get<CanvasGroup>("Canvas/Panel").interactable = false;
    Tap(kCentre);
    EXPECT_TRUE(hits().empty());
    Get<CanvasGroup>("Canvas/Panel").interactable = true;
    // The group is made interactable again first, so this checks blocksRaycasts by itself.
    Get<CanvasGroup>("Canvas/Panel").blocksRaycasts = false;
    Down(kCentre);
    EXPECT_TRUE(stick.held());
    Up(kCentre);
    EXPECT_TRUE(hits().empty());
}

TEST_F(Routing, AClickNeedsThePressAndTheReleaseOnTheButton) {
    Load(kRoutingScene);
    auto& high = Get<Button>("Canvas/Panel/High");
    Down(kCentre);
    EXPECT_TRUE(high.IsPressed());
    // At x = 1040 the finger is past High, which ends at 640, and also past Low, which ends at
    // 740.
    Move(kCentre + Vec2(500, 0));
    EXPECT_FALSE(high.IsPressed()) << "shown pressed only while the finger is over it";
    Up(kCentre + Vec2(500, 0));
    EXPECT_TRUE(hits().empty());
    EXPECT_FALSE(Get<FloatingJoystick>("Canvas/Stick").held()) << "a press a button took never reaches the joystick";

    // This press begins on the joystick and only then slides onto High, the reverse of the case
    // above.
    Down(kCentre + Vec2(500, 0));
    Move(kCentre);
    Up(kCentre);
    EXPECT_TRUE(hits().empty()) << "a press that began elsewhere does not click";

    // Press and release within the same frame still click.
    Input::Current().QueueDown(0, kCentre);
    Input::Current().QueueUp(0, kCentre);
    // Both events are handled in this one frame, so the button has to note the press before it
    // looks at the release.
    Frames(1);
    EXPECT_EQ(hits(), std::vector<int>{2});
}

TEST_F(Routing, HeldButtonsShrinkAndDisabledOnesAreTinted) {
    Load(kRoutingScene);
    auto& high = Get<Button>("Canvas/Panel/High");
    auto& image = Get<Image>("Canvas/Panel/High");
    Down(kCentre);
    // The shrink and the tint get ten frames to reach their end values before they are compared.
    Frames(10);
    // Elements are found by the address of their object; the pointer stays null if the label was
    // not laid out, which the assertion catches.
    const UiSystem::Element* label = nullptr;
    for (auto& e : UiSystem::Current()->elements())
        if (e.object == &Obj("Canvas/Panel/High/Label")) label = &e;
    ASSERT_TRUE(label);
    // The first matrix entry is the horizontal scale. The label has no button, so any shrinking
    // comes from its parent.
    EXPECT_NEAR(label->matrix[0][0], high.pressedScale, 1e-3f) << "the label shrinks with its button";
    EXPECT_NEAR(image.tint.r, high.pressedColor.r, 1e-3f);
    Up(kCentre);
    Frames(10);
    EXPECT_NEAR(image.tint.r, 1.0f, 1e-3f);
    // Off was never touched: its tint comes from being non-interactable alone.
    EXPECT_NEAR(Get<Image>("Canvas/Panel/Off").tint.a, Get<Button>("Canvas/Panel/Off").disabledColor.a, 1e-3f);
    EXPECT_EQ(image.color, Color{}) << "the tint leaves the colour field to scene data and tracks";
}

TEST_F(Routing, TheCanvasWithTheHigherSortingOrderIsOnTop) {
    // Popup is listed before Hud, so if scene order decided, Hud would be on top. Both buttons
    // cover the same 300 by 300 at the centre, and only sortingOrder separates them.
    Load(R"({"objects": [
      {"name": "Counter", "components": [{"type": "ClickCounter"}]},
      {"name": "Popup", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Ok", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
                                      {"type": "Button", "target": "Counter", "operation": "Hit", "argument": 5}]}]},
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Menu", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
                                        {"type": "Button", "target": "Counter", "operation": "Hit", "argument": 0}]}]}]})");
    Tap(kCentre);
    // With the upper canvas inactive the same tap reaches Menu, which shows that it was there to
    // be hit all along.
    Obj("Popup").SetActive(false);
    Tap(kCentre);
    EXPECT_EQ(hits(), (std::vector<int>{5, 0}));
}
