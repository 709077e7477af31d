#include "platform/services/Haptics.h"

#include "platform/core/Trace.h"

#include <cstdlib>
#include <string_view>

namespace dt {

namespace {
bool SupportedByDefault(const Engine& engine) {
    if (const char* env = std::getenv("DT_HAPTICS"); env && *env) {
        std::string_view v(env);
        return v == "1" || v == "on" || v == "true";
    }
    return engine.config().headless;
}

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
    if (!IsSupported() || !IsEnabled()) return;
    Trace::Event("haptic").Str("type", EnumName(preset)).Emit();
}

}  // namespace dt
