/*
 * PlayerSettings holds the values and this panel keeps no copy. Flip writes there and Refresh
 * reads back, so the switches show what is stored. Opening activates the object, which runs
 * Refresh through OnEnable before anything is tapped.
 */
#include "game/flow/SettingsPanel.h"

#include "game/feel/PlayerSettings.h"
#include "game/levels/GameState.h"
#include "platform/data/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cctype>
#include <string>

namespace dt {

namespace {
// The order is shared: Flip's index and the switch list in Refresh both count along it. Reordering
// one alone would make a switch flip or show another's setting.
constexpr Setting kSettings[] = {Setting::Sound, Setting::Music, Setting::Vibration};
}  // namespace

void SettingsPanel::Reflect(Fields<SettingsPanel>& f) {
    f.Field("soundSwitch", &SettingsPanel::soundSwitch)
        .Field("musicSwitch", &SettingsPanel::musicSwitch)
        .Field("vibrationSwitch", &SettingsPanel::vibrationSwitch)
        .Field("onColor", &SettingsPanel::onColor)
        .Field("offColor", &SettingsPanel::offColor)
        .Op("Open", &SettingsPanel::Open)
        .Op("Close", &SettingsPanel::Close)
        .Op("Flip", &SettingsPanel::Flip);
}

void SettingsPanel::Validate(DataProblems& problems) const {
    const std::pair<const char*, const Ref<GameObject>*> fields[] = {
        {"soundSwitch", &soundSwitch}, {"musicSwitch", &musicSwitch}, {"vibrationSwitch", &vibrationSwitch}};
    for (auto [name, field] : fields)
        if (!*field || !(*field)->GetComponent<Image>() || !(*field)->GetComponentInChildren<Text>(true))
            problems.push_back({name, "needs an object with an Image and a Text below it"});
}

void SettingsPanel::OnEnable() { Refresh(); }

void SettingsPanel::Open() {
    if (PlayState::PlayPressed()) return;  // the home panel is already fading out
    gameObject().SetActive(true);
}

void SettingsPanel::Close() { gameObject().SetActive(false); }

void SettingsPanel::Flip(int setting) {
    // The index comes from outside, and anything but 0 to 2 would read past the array.
    if (setting < 0 || setting > 2) return;
    PlayerSettings::Set(kSettings[setting], !PlayerSettings::IsOn(kSettings[setting]));
    Refresh();
}

void SettingsPanel::Refresh() {
    const Ref<GameObject>* switches[] = {&soundSwitch, &musicSwitch, &vibrationSwitch};
    for (int i = 0; i < 3; ++i) {
        GameObject* s = switches[i]->Get();
        // A missing switch is skipped and the others are still updated.
        if (!s) continue;
        const bool on = PlayerSettings::IsOn(kSettings[i]);
        if (Image* image = s->GetComponent<Image>()) image->color = on ? onColor : offColor;
        if (Text* label = s->GetComponentInChildren<Text>(true)) {
            std::string name = EnumName(kSettings[i]);
            // The cast to unsigned char is required: toupper is undefined for negative values,
            // which a plain char may hold.
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            label->SetText(name + (on ? " ON" : " OFF"));
        }
    }
}

DT_COMPONENT(SettingsPanel);

}  // namespace dt
