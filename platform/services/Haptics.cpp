/*
 * Plays a preset by checking two independent flags on the running engine's system, writing a trace
 * event and, in a browser build, passing a pattern of milliseconds to JavaScript. The support flag
 * is worked out once, when the engine makes the system, and can be changed later; the enabled flag
 * starts on. The static calls look the system up afresh each time, so without a current engine the
 * queries answer false and the setters do nothing.
 */
#include "platform/services/Haptics.h"

#include "platform/core/Trace.h"

#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

EM_JS(bool, dt_can_vibrate, (), { return typeof navigator !== "undefined" && "vibrate" in navigator; });
// Browsers refuse vibration until the page has had a touch (or a click).
EM_JS(void, dt_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || !navigator.vibrate) return;
    var active = navigator.userActivation ? navigator.userActivation.hasBeenActive : Module.dtTouched;
    if (!active) return;
    navigator.vibrate(Array.from(HEAP32.subarray(pattern >> 2, (pattern >> 2) + count)));
});
#endif

namespace dt {

namespace {
bool SupportedByDefault(const Engine& engine) {
    // An empty variable counts as unset. Any other value decides alone: "1", "on" and "true" mean
    // yes, while "yes" or "ON" mean no.
    if (const char* env = std::getenv("DT_HAPTICS"); env && *env) {
        std::string_view v(env);
        return v == "1" || v == "on" || v == "true";
    }
#ifdef __EMSCRIPTEN__
    if (dt_can_vibrate()) return true;
#endif
    return engine.config().headless;
}

#ifdef __EMSCRIPTEN__
// Vibration patterns in milliseconds, on and off in turn.
std::span<const int> PatternOf(HapticPreset preset) {
    // Static, because the returned span only points at the array and is used after this call ends.
    static constexpr std::array<int, 1> light{12}, medium{22}, heavy{40};
    static constexpr std::array<int, 3> success{14, 70, 14};
    static constexpr std::array<int, 5> failure{50, 60, 50, 60, 80};
    switch (preset) {
        case HapticPreset::MediumImpact: return medium;
        case HapticPreset::HeavyImpact: return heavy;
        case HapticPreset::Success: return success;
        case HapticPreset::Failure: return failure;
        default: return light;
    }
}
#endif

const SystemRegistration kRegistration(120, [](Engine& e) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<Haptics>(SupportedByDefault(e));
});
}  // namespace

Haptics* Haptics::Current() { return Engine::HasCurrent() ? Engine::Current().GetSystem<Haptics>() : nullptr; }

bool Haptics::IsSupported() {
    Haptics* h = Current();
    return h && h->supported_;
}

void Haptics::SetSupported(bool supported) {
    if (Haptics* h = Current()) h->supported_ = supported;
}

bool Haptics::IsEnabled() {
    Haptics* h = Current();
    return h && h->enabled_;
}

void Haptics::SetEnabled(bool enabled) {
    if (Haptics* h = Current()) h->enabled_ = enabled;
}

void Haptics::Play(HapticPreset preset) {
    // Both flags gate the trace as well, so a silenced pattern leaves no event.
    if (!IsSupported() || !IsEnabled()) return;
    Trace::Event("haptic").Str("type", EnumName(preset)).Emit();
#ifdef __EMSCRIPTEN__
    std::span<const int> pattern = PatternOf(preset);
    dt_vibrate(pattern.data(), static_cast<int>(pattern.size()));
#endif
}

}  // namespace dt
