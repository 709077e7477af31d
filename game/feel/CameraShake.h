// Shakes the camera's lens about its resting place: ShakeCamera(duration,
// amount) jitters the local position within amount for duration /
// decreaseFactor seconds, then puts it back and disables itself, so an idle
// shake costs nothing. It sits on the camera's child, below the director.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

namespace dt {

class CameraShake : public Component {
public:
    bool shaketrue = false;  // a shake is running

    static void Reflect(Fields<CameraShake>& f);
    void Validate(DataProblems& problems) const;

    void ShakeCamera(float duration, float amount);

    void OnEnable() override;
    void Update() override;

private:
    float shakeDuration = 0.0f;   // left to run, in decreaseFactor units
    float shakeAmount = 0.0f;     // radius, in the parent's space
    float decreaseFactor = 1.0f;  // how fast the time left runs down, per second
    Vec3 originalPos{0.0f};
};

}  // namespace dt
