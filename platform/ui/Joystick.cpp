/*
 * Turns a finger's position into input_, whose length is at most 1, and direction_, which is zero
 * within deadZone. Press sets the centre and pixel radius that Drag measures by; after Release,
 * Drag does nothing until the next press.
 */
#include "platform/ui/Joystick.h"

namespace dt {

Vec2 Joystick::handleCenter() const { return center_ + input_ * pixelRadius_ * handleRange; }

void Joystick::Press(int finger, Vec2 position, float pixelsPerUnit) {
    finger_ = finger;
    // The floor keeps Drag from dividing by zero when the radius is 0.
    pixelRadius_ = std::max(radius * pixelsPerUnit, 1e-3f);
    center_ = position;
    input_ = direction_ = Vec2(0.0f);
}

void Joystick::Drag(Vec2 position) {
    if (finger_ < 0) return;
    Vec2 offset = (position - center_) / pixelRadius_;
    float length = glm::length(offset);
    if (followThreshold_ && length > *followThreshold_) {
        // The base comes along so that the finger stays moveThreshold radii away.
        Vec2 along = offset / length;
        // With a pixel radius of 100, a threshold of 1 and the finger 150 pixels away, the base
        // moves 50 pixels and the length becomes 1.
        center_ += along * (length - *followThreshold_) * pixelRadius_;
        offset = (position - center_) / pixelRadius_;
        length = glm::length(offset);
    }
    input_ = length > 1.0f ? offset / length : offset;
    direction_ = length > deadZone ? input_ : Vec2(0.0f);
}

void Joystick::Release() {
    finger_ = -1;
    input_ = direction_ = Vec2(0.0f);
}

void Joystick::OnDisable() { Release(); }

}  // namespace dt
