// The real camera: what the player sees is drawn from here. Its object's
// +z is the view direction and +y is up. A CameraDirector on the same object
// moves it to the live virtual camera each frame.
//
// Screen points are in pixels of the Screen (origin bottom left, y up).
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

namespace dt {

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 250.0f;
    Color backgroundColor{0.62f, 0.82f, 0.96f, 1.0f};

    static void Reflect(Fields<Camera>& f);

    // The camera the player looks through (the one enabled last); null when none is on.
    static Camera* main();

    // Screen width over height.
    static float ScreenAspect();
    Mat4 ViewMatrix() const;
    // World to GL eye space for an eye at position turned by rotation (+z forward).
    static Mat4 ViewMatrix(const Vec3& position, const Quat& rotation);
    Mat4 ProjectionMatrix(float aspect) const;

    // x, y in screen pixels; z is the distance in front of the camera (negative behind it).
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // The ray from the camera through a screen point, for picking.
    Ray ScreenPointToRay(const Vec2& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class>
    friend class ActiveList;
    size_t activeIndex_ = SIZE_MAX;
};

}  // namespace dt
