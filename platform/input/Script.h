// Scripted input for headless runs: JSON lines such as
//     {"t": 1.5, "do": "down", "x": 540, "y": 600}
// Each action is applied at the start of the first frame whose time reaches t.
// Modules add actions of their own (the UI adds "click").
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace dt {

struct ScriptAction {
    double t = 0.0;
    std::string kind;
    nlohmann::json args;
    int line = 0;
};

class Script {
public:
    // Times beyond a day are refused: the run ends a second after the last one.
    static constexpr double kMaxTime = 86400.0;
    // An action is a flat object; a little nesting leaves room for handlers' own fields.
    static constexpr int kMaxLineDepth = 16;

    // Runs one action; returns an error text, or "" when it worked.
    using Handler = std::function<std::string(const ScriptAction&)>;
    static void RegisterAction(const std::string& kind, Handler handler);
    static bool HasAction(const std::string& kind);

    // Reads a script; false with an error naming the file, line and field.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& name, const std::string& text, std::string& error);

    // Applies every action due by time; errors go to the log.
    void ApplyDue(double time);
    // Passes over the actions due by time without applying them.
    void SkipUntil(double time);
    bool quitRequested() const { return quit_; }
    bool finished() const { return next_ >= actions_.size(); }
    const std::vector<ScriptAction>& actions() const { return actions_; }

private:
    std::string name_;
    std::vector<ScriptAction> actions_;
    size_t next_ = 0;
    bool quit_ = false;
};

}  // namespace dt
