// Gives an object's renderer a colour drawn in hue, saturation and value
// bounds when the object is made, so trees and rocks are not all alike. The
// draw is cosmetic and leaves the game's random sequence alone.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

class RandomColor : public Component {
public:
    float hueMin = 0.0f, hueMax = 1.0f;
    float saturationMin = 0.0f, saturationMax = 1.0f;
    float valueMin = 0.0f, valueMax = 1.0f;

    static void Reflect(Fields<RandomColor>& f);
    void Validate(DataProblems& problems) const;

    void Awake() override;
};

}  // namespace dt
