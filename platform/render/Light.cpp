/*
 * Keeps the enabled lights in a list and the one that lights the scene in g_main, both changed
 * only by OnEnable and OnDisable.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"
#include "platform/render/ActiveList.h"

namespace dt {

namespace {
ActiveList<Light>& Lights() {
    static ActiveList<Light> list;
    return list;
}
Light* g_main = nullptr;
}  // namespace

void Light::Reflect(Fields<Light>& f) {
    f.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("shadowDistance", &Light::shadowDistance)
        .Field("ambientSky", &Light::ambientSky)
        .Field("ambientGround", &Light::ambientGround)
        .Field("fog", &Light::fog)
        .Field("fogColor", &Light::fogColor)
        .Field("fogStart", &Light::fogStart)
        .Field("fogEnd", &Light::fogEnd);
}
DT_COMPONENT(Light);

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::main() { return g_main; }

void Light::OnEnable() {
    Lights().Add(this, activeIndex_);
    g_main = this;
}

void Light::OnDisable() {
    // The light must leave the list before a successor is looked up, or it could be chosen to
    // follow itself.
    Lights().Remove(this, activeIndex_);
    // Turning off a light that is not the main one changes nothing here; with no light left,
    // main() gives null.
    if (g_main == this) g_main = Lights().items().empty() ? nullptr : Lights().items().back();
}

}  // namespace dt
