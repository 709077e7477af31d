/*
 * Tints one object's renderer at Awake with a random colour. Three draws from the cosmetic stream,
 * one within each pair of bounds, go through FromHsv to become red, green and blue. Validate
 * reports any bound outside 0 to 1 by its field name.
 */
#include "game/feel/RandomColor.h"

#include "platform/core/Random.h"
#include "platform/data/Registry.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>
#include <string>

namespace dt {

namespace {

// Hue, saturation and value, each 0 to 1, to red, green and blue.
Color FromHsv(float h, float s, float v) {
    // The whole part of sector picks one of six stretches of the colour wheel and f is the
    // position within it. Hue 0.5 with s and v at 1 gives sector 3 and f 0, so p is 0, q is 1, and
    // case 3 returns cyan (0, 1, 1). A hue of exactly 1 wraps to 0, the same red.
    float sector = std::fmod(h, 1.0f) * 6.0f;
    int i = static_cast<int>(sector) % 6;
    float f = sector - std::floor(sector);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
    }
}

void CheckUnit(DataProblems& problems, const char* name, float value) {
    if (value < 0.0f || value > 1.0f) problems.push_back({name, std::to_string(value) + " is outside 0 to 1"});
}

}  // namespace

void RandomColor::Reflect(Fields<RandomColor>& f) {
    f.Field("hueMin", &RandomColor::hueMin)
        .Field("hueMax", &RandomColor::hueMax)
        .Field("saturationMin", &RandomColor::saturationMin)
        .Field("saturationMax", &RandomColor::saturationMax)
        .Field("valueMin", &RandomColor::valueMin)
        .Field("valueMax", &RandomColor::valueMax);
}

void RandomColor::Validate(DataProblems& problems) const {
    CheckUnit(problems, "hueMin", hueMin);
    CheckUnit(problems, "hueMax", hueMax);
    CheckUnit(problems, "saturationMin", saturationMin);
    CheckUnit(problems, "saturationMax", saturationMax);
    CheckUnit(problems, "valueMin", valueMin);
    CheckUnit(problems, "valueMax", valueMax);
}

void RandomColor::Awake() {
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    // Leaving before the draws means an object without a renderer takes nothing from the cosmetic
    // stream.
    if (!renderer) return;
    RandomStream& random = Random::Cosmetic();
    float h = random.Range(hueMin, hueMax);
    float s = random.Range(saturationMin, saturationMax);
    float v = random.Range(valueMin, valueMax);
    // The renderer's colour is this object's own; the shared material stays as it is.
    renderer->color = FromHsv(h, s, v);
}

DT_COMPONENT(RandomColor);

}  // namespace dt
