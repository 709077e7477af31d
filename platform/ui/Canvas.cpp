/*
 * Registers the canvas with the current UiSystem, if there is one, for as long as it is enabled,
 * and works out its scale for a screen size.
 */
#include "platform/ui/Canvas.h"

#include "platform/data/Registry.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace dt {

void Canvas::Reflect(Fields<Canvas>& f) {
    f.Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}
DT_COMPONENT(Canvas);

float Canvas::ScaleFor(Vec2 screenSize) const {
    // The divisions and logarithms need positive sizes; anything else leaves the scale at 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.0f;
    // A blend in log space, so that halfway between width and height is fair to both.
    float logWidth = std::log2(screenSize.x / referenceResolution.x);
    float logHeight = std::log2(screenSize.y / referenceResolution.y);
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // A reference of 1080 × 1920 on a 2160 × 1920 screen has logs 1 and 0, so match 0.5 gives
    // 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) ui->Add(*this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->Remove(*this);
}

}  // namespace dt
