// The sun of a scene: one directional light shining along its object's
// forward (+z), with a shadow map, and the scene's ambient light and fog.
// When several are on, the one enabled last lights the scene.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

namespace dt {

class Light : public Component {
public:
    Color color{1.0f, 0.97f, 0.9f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.6f;   // 0: no darkening … 1: black shadows
    float shadowDistance = 40.0f;  // shadows are drawn this far from the camera
    Color ambientSky{0.55f, 0.62f, 0.75f, 1.0f};     // ambient from above
    Color ambientGround{0.35f, 0.32f, 0.3f, 1.0f};   // ambient from below
    bool fog = false;
    Color fogColor{0.75f, 0.86f, 0.95f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 80.0f;

    static void Reflect(Fields<Light>& f);

    Vec3 direction() const;  // where the light travels, world space
    static Light* main();    // null: the renderer's default daylight

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class ActiveList;
    size_t activeIndex_ = SIZE_MAX;
};

}  // namespace dt
