// The game's haptic service: a kind of feedback played once or several times
// at a fixed interval, on devices whose haptics are supported.
#pragma once

#include "game/feel/HapticTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/services/Haptics.h"

namespace dt {

class HapticFeedback : public Component {
public:
    void Impact(HapticTypes type, float delay, int count);
    void ImpactPattern(HapticTypes type);
    static HapticPreset GetType(HapticTypes type);

private:
    Sequence _Impact(HapticTypes type, float delay, int count);
};

}  // namespace dt
