/*
 * Plays one tap sound for a click on any button, listening to the shared Button::AnyClicked event
 * only while the component is enabled.
 */
#include "game/feel/ButtonSounds.h"

#include "platform/audio/Audio.h"
#include "platform/data/Registry.h"
#include "platform/ui/Button.h"

namespace dt {

void ButtonSounds::Reflect(Fields<ButtonSounds>&) {}

void ButtonSounds::OnEnable() { Button::AnyClicked.Add<&ButtonSounds::Tap>(this); }
void ButtonSounds::OnDisable() { Button::AnyClicked.Remove<&ButtonSounds::Tap>(this); }

void ButtonSounds::Tap() { Audio::Play("ui.tap"); }

DT_COMPONENT(ButtonSounds);

}  // namespace dt
