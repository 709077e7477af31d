/*
 * Turns haptic requests into timed runs of presets: both entry points pass through one support
 * check, then a sequence maps the type and plays it as often as asked.
 */
#include "game/feel/TapticManager.h"

#include "platform/data/Registry.h"

namespace dt {

void TapticManager::Impact(HapticTypes type, float delay, int count) {
    if (!Haptics::IsSupported()) return;
    _Impact(type, delay, count);
}

// Success becomes five light taps about 0.1 s apart, the last near 0.4 s; a type other than
// Success or Failure plays nothing.
void TapticManager::ImpactPattern(HapticTypes type) {
    if (type == HapticTypes::Success)
        Impact(HapticTypes::LightImpact, 0.1f, 5);
    else if (type == HapticTypes::Failure)
        Impact(HapticTypes::Failure, 0.0f, 1);
}

HapticPreset TapticManager::GetType(HapticTypes type) {
    switch (type) {
        case HapticTypes::MediumImpact: return HapticPreset::MediumImpact;
        case HapticTypes::HeavyImpact: return HapticPreset::HeavyImpact;
        case HapticTypes::Failure: return HapticPreset::Failure;
        case HapticTypes::Success: return HapticPreset::Success;
        default: return HapticPreset::LightImpact;
    }
}

// A count of zero or less plays nothing.
Sequence TapticManager::_Impact(HapticTypes type, float delay, int count) {
    for (int i = 0; i < count; ++i) {
        Haptics::Play(GetType(type));
        co_await Wait(delay);
    }
}

DT_COMPONENT(TapticManager);

}  // namespace dt
