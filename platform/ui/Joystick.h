// An on-screen joystick drawn as two circles. Its element's area is where a
// press may start it (a press that a button took never reaches it). The base
// appears where the finger lands; the handle follows the finger and stays
// within radius × handleRange of the base; Direction() is the handle's offset
// over the radius, each axis −1 to 1 (x right, y up), 0 within deadZone. On
// release both circles hide and the direction returns to 0.
//
// FloatingJoystick keeps its base where the press began; DynamicJoystick
// drags its base along when the finger goes beyond moveThreshold × radius.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/ui/Sprite.h"

namespace dt {

class Joystick : public Component {
public:
    float radius = 150.0f;       // canvas units, the base circle
    float handleRadius = 60.0f;  // canvas units
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    Color backgroundColor{1.0f, 1.0f, 1.0f, 0.3f};
    Color handleColor{1.0f, 1.0f, 1.0f, 0.85f};
    Asset<Sprite> backgroundSprite;  // none: a plain circle
    Asset<Sprite> handleSprite;

    Vec2 Direction() const { return direction_; }
    float Horizontal() const { return direction_.x; }
    float Vertical() const { return direction_.y; }
    bool held() const { return finger_ >= 0; }
    int finger() const { return finger_; }
    // Screen pixels, while held.
    Vec2 baseCenter() const { return center_; }
    Vec2 handleCenter() const;

    // Pointer handling, in screen pixels; pixelsPerUnit is the canvas scale.
    void Press(int finger, Vec2 position, float pixelsPerUnit);
    void Drag(Vec2 position);
    void Release();

    void OnDisable() override;

protected:
    // followThreshold: the DynamicJoystick's moveThreshold; null keeps the base still.
    explicit Joystick(const float* followThreshold) : followThreshold_(followThreshold) {}
    template <class T>
    static void ReflectJoystick(Fields<T>& f);

private:
    const float* followThreshold_;
    int finger_ = -1;
    float pixelRadius_ = 0;
    Vec2 center_{0.0f};
    Vec2 input_{0.0f};  // offset over the radius, length up to 1
    Vec2 direction_{0.0f};
};

template <class T>
void Joystick::ReflectJoystick(Fields<T>& f) {
    f.Field("radius", &Joystick::radius)
        .Field("handleRadius", &Joystick::handleRadius)
        .Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("backgroundColor", &Joystick::backgroundColor)
        .Field("handleColor", &Joystick::handleColor)
        .Field("backgroundSprite", &Joystick::backgroundSprite)
        .Field("handleSprite", &Joystick::handleSprite);
}

}  // namespace dt
