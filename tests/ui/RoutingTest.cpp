// Where a press goes: the topmost interactable button, else the joystick
// below; what the headless "click" action presses.
#include "platform/core/Log.h"
#include "platform/input/Script.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FloatingJoystick.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

using namespace dt;
using test::ClickCounter;

namespace {
// Low and High overlap at the screen centre (High on top); Off sits over the
// joystick area lower down; the joystick covers the whole screen, drawn first.
const char* kScene = R"({"objects": [
  {"name": "Counter", "components": [{"type": "ClickCounter"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Stick", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "FloatingJoystick"}]},
    {"name": "Panel", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     {"type": "CanvasGroup"}], "children": [
      {"name": "Low", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"},
                                     {"type": "Button", "target": "Counter", "operation": "ClickCounter.Hit", "argument": 1}]},
      {"name": "High", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
                                      {"type": "Button", "target": "Counter", "operation": "ClickCounter.Hit", "argument": 2}],
       "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "Go"}]}]},
      {"name": "Off", "components": [{"type": "RectTransform", "sizeDelta": [300, 300], "anchoredPosition": [0, -600]},
                                     {"type": "Image"},
                                     {"type": "Button", "interactable": false, "target": "Counter", "operation": "Hit", "argument": 3}]},
      {"name": "Ping", "components": [{"type": "RectTransform", "sizeDelta": [100, 100], "anchoredPosition": [400, 800]},
                                      {"type": "Button", "target": "Counter", "operation": "Ping"}]}]}]}]})";

const Vec2 kCentre(540, 960);
const Vec2 kOff(540, 360);
}  // namespace

class Routing : public test::UiTest {
protected:
    std::vector<int>& hits() { return Get<ClickCounter>("Counter").hits; }
};

TEST_F(Routing, TheTopmostInteractableButtonWins) {
    Load(kScene);
    Tap(kCentre);
    EXPECT_EQ(hits(), std::vector<int>{2});
    EXPECT_FALSE(Get<FloatingJoystick>("Canvas/Stick").held());

    Get<Button>("Canvas/Panel/High").interactable = false;
    Tap(kCentre);
    EXPECT_EQ(hits(), (std::vector<int>{2, 1})) << "a non-interactable button lets the press through";

    Tap(kCentre + Vec2(150, 0));
    EXPECT_EQ(hits(), (std::vector<int>{2, 1, 1})) << "Low shows around High";
}

TEST_F(Routing, ANonInteractableButtonSwallowsNothingAndDoesNotFire) {
    Load(kScene);
    auto& stick = Get<FloatingJoystick>("Canvas/Stick");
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
    Get<CanvasGroup>("Canvas/Panel").blocksRaycasts = false;
    Down(kCentre);
    EXPECT_TRUE(stick.held());
    Up(kCentre);
    EXPECT_TRUE(hits().empty());
}

TEST_F(Routing, AClickNeedsThePressAndTheReleaseOnTheButton) {
    Load(kScene);
    auto& high = Get<Button>("Canvas/Panel/High");
    Down(kCentre);
    EXPECT_TRUE(high.IsPressed());
    Move(kCentre + Vec2(500, 0));
    EXPECT_FALSE(high.IsPressed()) << "shown pressed only while the finger is over it";
    Up(kCentre + Vec2(500, 0));
    EXPECT_TRUE(hits().empty());
    EXPECT_FALSE(Get<FloatingJoystick>("Canvas/Stick").held()) << "a press a button took never reaches the joystick";

    Down(kCentre + Vec2(500, 0));
    Move(kCentre);
    Up(kCentre);
    EXPECT_TRUE(hits().empty()) << "a press that began elsewhere does not click";

    // Press and release within the same frame still click.
    Input::Current().QueueDown(0, kCentre);
    Input::Current().QueueUp(0, kCentre);
    Frames(1);
    EXPECT_EQ(hits(), std::vector<int>{2});
}

TEST_F(Routing, HeldButtonsShrinkAndDisabledOnesAreTinted) {
    Load(kScene);
    auto& high = Get<Button>("Canvas/Panel/High");
    auto& image = Get<Image>("Canvas/Panel/High");
    Down(kCentre);
    Frames(10);
    const UiSystem::Element* label = nullptr;
    for (auto& e : UiSystem::Current()->elements())
        if (e.object == &Obj("Canvas/Panel/High/Label")) label = &e;
    ASSERT_TRUE(label);
    EXPECT_NEAR(label->matrix[0][0], high.pressedScale, 1e-3f) << "the label shrinks with its button";
    EXPECT_NEAR(image.tint.r, high.pressedColor.r, 1e-3f);
    Up(kCentre);
    Frames(10);
    EXPECT_NEAR(image.tint.r, 1.0f, 1e-3f);
    EXPECT_NEAR(Get<Image>("Canvas/Panel/Off").tint.a, Get<Button>("Canvas/Panel/Off").disabledColor.a, 1e-3f);
    EXPECT_EQ(image.color, Color{}) << "the tint leaves the colour field to scene data and tracks";
}

class ClickAction : public Routing {
protected:
    // Runs a script the way the headless runner does, until its end.
    void Run(const std::string& lines) {
        Script script;
        std::string error;
        ASSERT_TRUE(script.Parse("test.script", lines, error)) << error;
        for (int frame = 1; frame <= 30; ++frame) {
            script.ApplyDue(frame / 60.0);
            Frames(1);
        }
    }
};

TEST_F(ClickAction, ClicksByPathAndByBinding) {
    Load(kScene);
    Run(R"({"t": 0, "do": "click", "path": "Canvas/Panel/High"})"
        "\n"
        R"({"t": 0.1, "do": "click", "bind": "ClickCounter.Hit", "arg": 1})"
        "\n"
        R"({"t": 0.2, "do": "click", "bind": "Ping"})");
    EXPECT_EQ(hits(), (std::vector<int>{2, 2})) << "High covers Low's centre: the press lands on High";
    EXPECT_EQ(Get<ClickCounter>("Counter").pings, 1);
    EXPECT_FALSE(Logged("click"));
}

TEST_F(ClickAction, NoMatchingButtonIsALoggedError) {
    Load(kScene);
    Obj("Canvas/Panel/Ping").SetActive(false);
    Run(R"({"t": 0, "do": "click", "bind": "ClickCounter.Hit", "arg": 3})"
        "\n"
        R"({"t": 0, "do": "click", "bind": "ClickCounter.Ping"})"
        "\n"
        R"({"t": 0, "do": "click", "path": "Canvas/Nowhere"})");
    EXPECT_TRUE(hits().empty());
    EXPECT_TRUE(Logged("test.script:1: click: no active, interactable button is bound to ClickCounter.Hit with 3"));
    EXPECT_TRUE(Logged("test.script:2: click: no active, interactable button is bound to ClickCounter.Ping"));
    EXPECT_TRUE(Logged("test.script:3: click: no active object \"Canvas/Nowhere\""));
}

TEST_F(Routing, TheCanvasWithTheHigherSortingOrderIsOnTop) {
    Load(R"({"objects": [
      {"name": "Counter", "components": [{"type": "ClickCounter"}]},
      {"name": "Popup", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Ok", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
                                      {"type": "Button", "target": "Counter", "operation": "Hit", "argument": 5}]}]},
      {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
        {"name": "Menu", "components": [{"type": "RectTransform", "sizeDelta": [300, 300]},
                                        {"type": "Button", "target": "Counter", "operation": "Hit", "argument": 0}]}]}]})");
    Tap(kCentre);
    Obj("Popup").SetActive(false);
    Tap(kCentre);
    EXPECT_EQ(hits(), (std::vector<int>{5, 0}));
}
