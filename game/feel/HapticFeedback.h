// The game's haptic service: a kind of feedback played once or several times
// at a fixed interval, on devices whose haptics are supported. It sits on the
// game manager's object; every behaviour reaches it through Instance.
#pragma once

#include "game/feel/HapticTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"
#include "platform/services/Haptics.h"

namespace dt {

class HapticFeedback : public Component {
public:
    // The live service, or null while there is none.
    static HapticFeedback* Instance() { return instance.Get(); }

    void Awake() override;

    void Impact(HapticTypes type, float delay, int count);
    void ImpactPattern(HapticTypes type);
    static HapticPreset PresetFor(HapticTypes type);

    static void Reflect(Fields<HapticFeedback>& f);

private:
    Sequence PlayRepeated(HapticTypes type, float delay, int count);

    static inline Ref<HapticFeedback> instance;
};

}  // namespace dt
