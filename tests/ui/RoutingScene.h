// The scene the pointer routing tests press on, and their fixture: shared
// by the routing tests and those of the headless "click" action.
#pragma once

#include "tests/ui/UiFixture.h"

#include <vector>

// Low and High overlap at the screen centre (High on top); Off sits over the
// joystick area lower down; the joystick covers the whole screen, drawn first.
inline constexpr const char* kRoutingScene = R"({"objects": [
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

class Routing : public dt::test::UiTest {
protected:
    std::vector<int>& hits() { return Get<dt::test::ClickCounter>("Counter").hits; }
};
