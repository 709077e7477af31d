// The settings, opened by the home panel's gear: one switch each for sound,
// music and vibration. A tap flips the setting, which is saved and heard (or
// felt) at once; each switch shows its state in its label ("SOUND ON") and
// in the colour of its image.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

namespace dt {

class SettingsPanel : public Component {
public:
    // Each an object with an Image and, below it, a Text.
    Ref<GameObject> soundSwitch, musicSwitch, vibrationSwitch;
    Color onColor{0.24f, 0.7f, 0.44f, 1.0f};
    Color offColor{0.45f, 0.5f, 0.58f, 1.0f};

    void OnEnable() override;

    // The home panel's gear; nothing once play was pressed.
    void Open();
    void Close();
    // A switch's tap: flips the setting of that index (Setting's order).
    void Flip(int setting);

    static void Reflect(Fields<SettingsPanel>& f);
    void Validate(DataProblems& problems) const;

private:
    void Refresh();
};

}  // namespace dt
