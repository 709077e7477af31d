// Every button of the UI taps when clicked. Sits on the game manager's object.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

class ButtonSounds : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields<ButtonSounds>& f);

private:
    void Tap();
};

}  // namespace dt
