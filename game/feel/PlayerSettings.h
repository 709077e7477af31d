// The player's three switches, each kept in the preference store under a key
// of its own, 1 for on and 0 for off (on while the key is missing):
//
//   "Sound"      the sound effects
//   "Music"      the music
//   "Vibration"  the haptic patterns
//
// A change is saved and applied at once; the component, on the game
// manager's object, applies the saved choices when the scene wakes.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

#include <cstdint>

namespace dt {

enum class Setting : int32_t { Sound, Music, Vibration };

class PlayerSettings : public Component {
public:
    static bool IsOn(Setting setting);
    static void Set(Setting setting, bool on);
    // Hands every saved choice to the audio and haptics of the running engine.
    static void ApplyAll();
    static const char* Key(Setting setting);

    void Awake() override { ApplyAll(); }

    static void Reflect(Fields<PlayerSettings>& f);

private:
    static void Apply(Setting setting, bool on);
};

}  // namespace dt

DT_ENUM_VALUES(dt::Setting, {"Sound", 0}, {"Music", 1}, {"Vibration", 2});
