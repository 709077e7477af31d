/*
 * Turns the screen's safe area margins into anchors as fractions of the screen, leaving the
 * element untouched while either side is not positive.
 */
#include "platform/ui/SafeArea.h"

#include "platform/core/Screen.h"
#include "platform/data/Registry.h"
#include "platform/ui/RectTransform.h"

namespace dt {

void SafeArea::Reflect(Fields<SafeArea>&) {}
DT_COMPONENT(SafeArea);

void SafeArea::Apply(RectTransform& rectTransform) const {
    Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    if (screen.x <= 0 || screen.y <= 0) return;
    Vec4 m = Screen::safeAreaMargins();
    rectTransform.anchorMin = Vec2(m.x, m.y) / screen;
    // With a width of 1000, m.z of 50 gives 0.95.
    rectTransform.anchorMax = Vec2(1.0f) - Vec2(m.z, m.w) / screen;
    rectTransform.sizeDelta = Vec2(0.0f);
    rectTransform.anchoredPosition = Vec2(0.0f);
}

}  // namespace dt
