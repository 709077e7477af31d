/*
 * Listens to the wall's fill event while enabled and copies the current wall's fill to the bar and
 * the text at each event. Enabling alone draws nothing.
 */
#include "game/flow/WallGauge.h"

#include "game/wall/WallZone.h"
#include "platform/data/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace dt {

void WallGauge::Reflect(Fields<WallGauge>& f) {
    f.Field("fill", &WallGauge::fill).Field("percent", &WallGauge::percent);
}

std::string WallGauge::PercentText(float fill) {
    // Rounds to a whole percent: a fill of 0.125 is 12.5 and shows as "12%".
    long value = std::lrint(static_cast<double>(fill * 100.0f));
    char text[16];
    std::snprintf(text, sizeof text, "%ld%%", value);
    return text;
}

void WallGauge::OnEnable() { WallZone::FillChanged.Add<&WallGauge::Show>(this); }
void WallGauge::OnDisable() { WallZone::FillChanged.Remove<&WallGauge::Show>(this); }

void WallGauge::Show() {
    const WallZone* wall = WallZone::Current();
    // Without a wall or slots the gauge keeps its last value.
    if (!wall || wall->slots.empty()) return;
    float value = wall->Fill();
    if (fill) fill->fillAmount = value;
    if (percent) percent->SetText(PercentText(value));
}

DT_COMPONENT(WallGauge);

}  // namespace dt
