/*
 * Reads a script of JSON lines into actions sorted by time and runs them as the clock passes.
 * Parse checks each line's time, kind and common fields and stops at the first error; ApplyDue
 * then walks next_ forward and looks up the handler in the shared registry. The pointer handlers
 * only queue events with Input, which applies them at its next BeginFrame. A module must register
 * its actions before a script that uses them is parsed.
 */
#include "platform/input/Script.h"

#include "platform/core/Log.h"
#include "platform/data/JsonText.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace dt {

namespace {
// Built on first use, so that registrations during static initialisation, here or in another
// module, find the map ready.
std::map<std::string, Script::Handler>& Handlers() {
    static std::map<std::string, Script::Handler> handlers;
    return handlers;
}

// down / move / up: the primary finger at x, y (pixels, origin bottom left).
std::string PointerAction(const ScriptAction& a) {
    const auto& j = a.args;
    // CheckCommonFields lets a missing x or y pass, since not every action needs a position.
    if (!j.contains("x") || !j.contains("y") || !j["x"].is_number() || !j["y"].is_number())
        return "needs numbers \"x\" and \"y\"";
    Vec2 p{j["x"].get<float>(), j["y"].get<float>()};
    int finger = j.contains("finger") && j["finger"].is_number_integer() ? j["finger"].get<int>() : 0;
    Input& in = Input::Current();
    if (a.kind == "down")
        in.QueueDown(finger, p);
    else if (a.kind == "move")
        in.QueueMove(finger, p);
    else
        in.QueueUp(finger, p);
    return "";
}

const bool kBuiltIns = [] {
    Script::RegisterAction("down", PointerAction);
    Script::RegisterAction("move", PointerAction);
    Script::RegisterAction("up", PointerAction);
    // ApplyDue handles quit itself; this entry is there so that HasAction accepts the kind.
    Script::RegisterAction("quit", [](const ScriptAction&) { return std::string(); });
    return true;
}();

// The fields every action may have, checked as the line is read: a wrong
// type or a value that does not fit is an error, never a zero or a wrap.
std::string CheckCommonFields(const nlohmann::json& j) {
    double t = j["t"].get<double>();
    // Written as a negation so that a NaN fails too.
    if (!(t >= 0 && t <= Script::kMaxTime))
        return "/t: expected a time in seconds, 0 to " + std::to_string(static_cast<int>(Script::kMaxTime));
    for (const char* key : {"x", "y"})
        if (j.contains(key) && (!j[key].is_number() || !std::isfinite(j[key].get<double>()) ||
                                std::abs(j[key].get<double>()) > 1e9))
            return std::string("/") + key + ": expected a position in pixels";
    if (j.contains("finger") && !(FitsInt(j["finger"]) && j["finger"].get<int>() >= 0))
        return "/finger: expected a whole number from 0";
    if (j.contains("arg") && !FitsInt(j["arg"])) return "/arg: expected a 32-bit whole number";
    return "";
}
}  // namespace

void Script::RegisterAction(const std::string& kind, Handler handler) { Handlers()[kind] = std::move(handler); }
bool Script::HasAction(const std::string& kind) { return Handlers().count(kind) != 0; }

bool Script::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the script";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(path, ss.str(), error);
}

bool Script::Parse(const std::string& name, const std::string& text, std::string& error) {
    name_ = name;
    actions_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Blank lines are skipped after counting, so error numbers match the file. The carriage
        // return covers CRLF endings, which the binary read leaves in.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string where = name + ":" + std::to_string(number) + ": ";
        nlohmann::json j;
        if (JsonFault fault; !ParseJsonText(line, j, fault, kMaxLineDepth)) {
            error = where + (fault.path.empty() ? "" : fault.path + ": ") + fault.message;
            return false;
        }
        if (!j.is_object() || !j.contains("t") || !j["t"].is_number()) {
            error = where + "/t: expected a time in seconds, 0 or more";
            return false;
        }
        if (!j.contains("do") || !j["do"].is_string() || !HasAction(j["do"].get<std::string>())) {
            std::string known;
            for (auto& [k, h] : Handlers()) known += " " + k;
            error = where + "/do: expected one of" + known;
            return false;
        }
        if (std::string problem = CheckCommonFields(j); !problem.empty()) {
            error = where + problem;
            return false;
        }
        // Braced initialisers run left to right, so t and the kind are read before j is moved
        // away.
        actions_.push_back({j["t"].get<double>(), j["do"].get<std::string>(), std::move(j), number});
    }
    // Stable, so a down and an up both at 1.5 keep their order in the file.
    std::stable_sort(actions_.begin(), actions_.end(), [](auto& a, auto& b) { return a.t < b.t; });
    return true;
}

// Passes a quit without acting on it. The tolerance matches ApplyDue's, so an action skipped up to
// some time is not applied at that same time.
void Script::SkipUntil(double time) {
    while (next_ < actions_.size() && actions_[next_].t <= time + 1e-6) ++next_;
}

void Script::ApplyDue(double time) {
    // The tolerance absorbs rounding in the clock: at 1.4999995 an action set for 1.5 already
    // runs.
    while (next_ < actions_.size() && actions_[next_].t <= time + 1e-6) {
        const ScriptAction& a = actions_[next_++];
        // This call applies nothing after a quit, even an action due at the same time.
        if (a.kind == "quit") {
            quit_ = true;
            return;
        }
        std::string err = Handlers()[a.kind](a);
        if (!err.empty()) Log::Error(name_ + ":" + std::to_string(a.line) + ": " + a.kind + ": " + err);
    }
}

}  // namespace dt
