// The "click" action of headless scripts:
//     {"t": 2.0, "do": "click", "path": "Canvas/HomePanel/PlayButton"}
//     {"t": 2.0, "do": "click", "bind": "ChestPanel.ChooseChest", "arg": 3}
// presses the centre of the element (or of the first active, interactable
// button bound to the operation) and lifts one frame later.
#include "platform/ui/ScriptClick.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/Script.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace dt {

// A null arg means that none was given, which differs from a pointer to 0. Both error returns
// leave center as it was.
std::string FindBoundButtonCenter(const std::string& op, const int* arg, Vec2& center) {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return "this build has no UI";
    // Layout comes first so that the centre found below fits the areas as they are now, not those
    // of an earlier frame.
    ui->Layout();
    Button* b = ui->FindBoundButton(op, arg);
    if (!b) return "no active, interactable button is bound to " + op + (arg ? " with " + std::to_string(*arg) : "");
    ui->ScreenCenter(b->gameObject(), center);
    return "";
}

namespace {

// Returns at the first error, before anything is queued, so a failing action presses nothing.
std::string Click(const ScriptAction& a) {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return "this build has no UI";
    const auto& j = a.args;
    // A missing or non-integer finger falls back to 0 without an error.
    int finger = j.contains("finger") && j["finger"].is_number_integer() ? j["finger"].get<int>() : 0;
    ui->Layout();
    Vec2 at(0.0f);
    // The path is tried first, so a bind given beside it is ignored.
    if (j.contains("path")) {
        if (!j["path"].is_string()) return "\"path\" must be the path of a UI element";
        std::string path = j["path"].get<std::string>();
        GameObject* o = GameObject::Find(path);
        if (!o) return "no active object \"" + path + "\"";
        if (!ui->ScreenCenter(*o, at)) return "\"" + path + "\" is not on an active screen canvas";
    } else if (j.contains("bind")) {
        if (!j["bind"].is_string()) return "\"bind\" must name an operation, \"Class.Operation\"";
        std::string op = j["bind"].get<std::string>();
        int arg = 0;
        bool hasArg = j.contains("arg");
        if (hasArg) {
            if (!j["arg"].is_number_integer()) return "\"arg\" must be a whole number";
            arg = j["arg"].get<int>();
        }
        if (std::string error = FindBoundButtonCenter(op, hasArg ? &arg : nullptr, at); !error.empty()) return error;
    } else {
        return "needs \"path\" or \"bind\"";
    }
    Input::Current().QueueDown(finger, at);
    // The lift uses the same finger and point as the press, so the pointer does not move in
    // between.
    Input::Current().QueueUp(finger, at, 1);
    return "";
}

// Registers the action while static data is initialised; the constant only gives the call a place
// to run.
const bool kRegistered = [] {
    Script::RegisterAction("click", Click);
    return true;
}();

}  // namespace
}  // namespace dt
