#include "game/feel/CameraShake.h"

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Registry.h"

#include <string>

namespace dt {

namespace {

// Uniform inside the unit ball; rejection keeps it so, and it draws from the
// cosmetic stream so a shake leaves the game's sequence alone.
Vec3 InsideUnitSphere(RandomStream& random) {
    for (;;) {
        // Drawn one after the other (z first): a call's arguments come in the compiler's order.
        float z = random.Range(-1.0f, 1.0f), y = random.Range(-1.0f, 1.0f), x = random.Range(-1.0f, 1.0f);
        Vec3 p(x, y, z);
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace

void CameraShake::Reflect(Fields<CameraShake>& f) {
    f.Field("shaketrue", &CameraShake::shaketrue).Field("decreaseFactor", &CameraShake::decreaseFactor);
}

void CameraShake::Validate(DataProblems& problems) const {
    // At 0 or below a started shake would never run down.
    if (decreaseFactor <= 0.0f)
        problems.push_back({"decreaseFactor", std::to_string(decreaseFactor) + " must be above 0"});
}

void CameraShake::OnEnable() { originalPos = transform().localPosition(); }

void CameraShake::ShakeCamera(float duration, float amount) {
    SetEnabled(true);
    shakeDuration = duration;
    shakeAmount = amount;
    shaketrue = true;
}

void CameraShake::Update() {
    if (!shaketrue) return;
    if (shakeDuration > 0.0f) {
        transform().SetLocalPosition(originalPos + InsideUnitSphere(Random::Cosmetic()) * shakeAmount);
        shakeDuration -= Time::deltaTime() * decreaseFactor;
        return;
    }
    transform().SetLocalPosition(originalPos);
    shaketrue = false;
    SetEnabled(false);
}

DT_COMPONENT(CameraShake);

}  // namespace dt
