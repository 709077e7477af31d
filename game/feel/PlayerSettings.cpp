/*
 * Carries the switches between the preference store and the engine. Set stores, saves and applies
 * one switch; ApplyAll reads all three back and sends them through the same Apply. The engine's
 * own state is never read here, so the store decides.
 */
#include "game/feel/PlayerSettings.h"

#include "platform/audio/Audio.h"
#include "platform/data/Registry.h"
#include "platform/services/Haptics.h"
#include "platform/services/PreferenceStore.h"

namespace dt {

// Wakes before anything that plays a sound or a pattern.
void PlayerSettings::Reflect(Fields<PlayerSettings>& f) { f.Order(-1100); }

// The key is the enum's registered name, so renaming an entry would leave the player's saved
// choice under the old key.
const char* PlayerSettings::Key(Setting setting) { return EnumName(setting); }

bool PlayerSettings::IsOn(Setting setting) { return Preferences::GetInt(Key(setting), 1) != 0; }

void PlayerSettings::Set(Setting setting, bool on) {
    Preferences::SetInt(Key(setting), on ? 1 : 0);
    Preferences::Save();
    Apply(setting, on);
}

void PlayerSettings::ApplyAll() {
    for (Setting s : {Setting::Sound, Setting::Music, Setting::Vibration}) Apply(s, IsOn(s));
}

void PlayerSettings::Apply(Setting setting, bool on) {
    switch (setting) {
        case Setting::Sound: Audio::SetEnabled(SoundGroup::Effects, on); break;
        case Setting::Music: Audio::SetEnabled(SoundGroup::Music, on); break;
        case Setting::Vibration: Haptics::SetEnabled(on); break;
    }
}

DT_COMPONENT(PlayerSettings);

}  // namespace dt
