/*
 * Turns requests for haptics into presets: ImpactPattern goes through Impact, which drops the
 * request on unsupported devices and otherwise lets PlayRepeated space out the taps.
 */
#include "game/feel/HapticFeedback.h"

#include "platform/data/Registry.h"

namespace dt {

// Wakes with the game manager, before anything that taps.
void HapticFeedback::Reflect(Fields<HapticFeedback>& f) { f.Order(-1000); }

void HapticFeedback::Awake() {
    // The first component to wake stays the instance; a later one does not replace it.
    if (!instance) instance = this;
}

void HapticFeedback::Impact(HapticTypes type, float delay, int count) {
    if (!Haptics::IsSupported()) return;
    PlayRepeated(type, delay, count);
}

// Success becomes five light taps 0.1 s apart, Failure a single preset; other types play nothing.
void HapticFeedback::ImpactPattern(HapticTypes type) {
    if (type == HapticTypes::Success)
        Impact(HapticTypes::LightImpact, 0.1f, 5);
    else if (type == HapticTypes::Failure)
        Impact(HapticTypes::Failure, 0.0f, 1);
}

HapticPreset HapticFeedback::PresetFor(HapticTypes type) {
    switch (type) {
        case HapticTypes::MediumImpact: return HapticPreset::MediumImpact;
        case HapticTypes::HeavyImpact: return HapticPreset::HeavyImpact;
        case HapticTypes::Failure: return HapticPreset::Failure;
        case HapticTypes::Success: return HapticPreset::Success;
        // Covers LightImpact and any type not listed above.
        default: return HapticPreset::LightImpact;
    }
}

Sequence HapticFeedback::PlayRepeated(HapticTypes type, float delay, int count) {
    for (int i = 0; i < count; ++i) {
        Haptics::Play(PresetFor(type));
        co_await Wait(delay);
    }
}

DT_COMPONENT(HapticFeedback);

}  // namespace dt
