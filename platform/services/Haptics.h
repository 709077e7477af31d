// Preset vibration patterns. In a phone's browser they drive
// navigator.vibrate (after the page's first touch, as browsers require);
// everywhere they go to the trace as "haptic" events whose type is the
// preset's name. Whether haptics count as supported is a setting: on in
// headless runs and in a browser that can vibrate, off in a desktop window,
// DT_HAPTICS=1 or 0 in the environment overrides these, and SetSupported
// changes it for the running engine. Whether the player wants them is another
// matter: SetEnabled(false) (the vibration setting) silences every pattern,
// supported or not.
#pragma once

#include "platform/core/Engine.h"
#include "platform/data/Reflect.h"

#include <cstdint>

namespace dt {

enum class HapticPreset : int32_t { LightImpact, MediumImpact, HeavyImpact, Success, Failure };

class Haptics : public EngineSystem {
public:
    explicit Haptics(bool supported) : supported_(supported) {}

    // Does nothing where haptics are not supported.
    static void Play(HapticPreset preset);
    static bool IsSupported();
    static void SetSupported(bool supported);
    static bool IsEnabled();
    static void SetEnabled(bool enabled);

private:
    static Haptics* Current();
    bool supported_;
    bool enabled_ = true;
};

}  // namespace dt

DT_ENUM_VALUES(dt::HapticPreset, {"LightImpact", 0}, {"MediumImpact", 1}, {"HeavyImpact", 2}, {"Success", 3},
               {"Failure", 4});
