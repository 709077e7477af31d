/*
 * Turns horizontal pointer movement into a rotation of the pivot, which carries the object as its
 * child. Start selects a mode, which places the object, and only then parents it. After that
 * Update anchors on a press, and Drag adds the movement to the stored value, from which TurnPivot
 * computes the whole rotation anew rather than adding to the last one.
 */
#include "game/controls/FollowFingerRotateController.h"

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"

#include <cmath>

namespace dt {

void FollowFingerRotateController::Reflect(Fields<FollowFingerRotateController>& f) {
    f.Field("center", &FollowFingerRotateController::center)
        .Field("speedRotate", &FollowFingerRotateController::speedRotate)
        .Field("radius", &FollowFingerRotateController::radius)
        .Field("moveStepUnit", &FollowFingerRotateController::moveStepUnit)
        .Op("RotateZ", &FollowFingerRotateController::RotateZ)
        .Op("RotateX", &FollowFingerRotateController::RotateX)
        .Op("RotateY", &FollowFingerRotateController::RotateY)
        .Op("CCW", &FollowFingerRotateController::CCW)
        .Op("CW", &FollowFingerRotateController::CW);
}

void FollowFingerRotateController::Validate(DataProblems& problems) const {
    if (!center) problems.push_back({"center", "the pivot to turn is missing"});
}

void FollowFingerRotateController::Start() {
    RotateZ();
    CCW();
    if (center) transform().SetParent(&center->transform(), true);
}

void FollowFingerRotateController::RotateZ() { Select(RotateDirection::RotateZ, math::kUp); }
void FollowFingerRotateController::RotateX() { Select(RotateDirection::RotateX, math::kRight); }
void FollowFingerRotateController::RotateY() { Select(RotateDirection::RotateY, math::kForward); }

void FollowFingerRotateController::CCW() {
    direction = 1;
    ResetTransform();
}

void FollowFingerRotateController::CW() {
    direction = -1;
    ResetTransform();
}

// Selecting the current mode again is the reset: Select clears the drag value, straightens the
// pivot and puts the object back at its starting place.
void FollowFingerRotateController::ResetTransform() {
    switch (mode) {
    case RotateDirection::RotateZ: RotateZ(); break;
    case RotateDirection::RotateX: RotateX(); break;
    case RotateDirection::RotateY: RotateY(); break;
    }
}

void FollowFingerRotateController::Select(RotateDirection next, Vec3 placement) {
    mode = next;
    dragValue = Vec3(0.0f);
    // The pivot is straightened before the object is placed. Once the object is its child, turning
    // the pivot afterwards would swing the object off the position just set.
    if (center) center->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    transform().SetPosition(placement * radius);
}

void FollowFingerRotateController::Update() {
    // No pivot to turn, or no width to measure the drag by.
    if (!center || Screen::width() <= 0) return;
    if (Input::GetPointerDown()) Anchor();
    if (Input::GetPointerHeld()) Drag();
}

void FollowFingerRotateController::Anchor() {
    posStart = Input::pointerPosition();
    anchorValue = Vec2(dragValue.x, dragValue.z);
}

void FollowFingerRotateController::Drag() {
    Vec2 moved = Input::pointerPosition() - posStart;
    // With an anchor value of 2 and a unit of 10, a drag of half the width gives 7.
    Vec2 value = anchorValue + moveStepUnit * moved / static_cast<float>(Screen::width());
    dragValue = Vec3(value.x, 0.0f, value.y);
    TurnPivot();
}

void FollowFingerRotateController::TurnPivot() {
    Vec3 pivot = center->transform().position();
    // A pivot at the origin has bearing 0. In RotateZ mode a drag value of 1 at speed 0.5 then
    // gives 0.5 * 90 = 45 degrees, or -45 after CW.
    float seen = glm::degrees(std::atan2(pivot.y, pivot.x));  // the pivot's bearing in the x-y plane
    float gain = dragValue.x * speedRotate * static_cast<float>(direction);
    Quat turn = mode == RotateDirection::RotateZ ? math::AngleAxis(gain * (seen + 90.0f), math::kForward)
                : mode == RotateDirection::RotateX ? math::AngleAxis(gain * (seen - 90.0f), math::kUp)
                                                   : math::AngleAxis(gain * (seen - 90.0f), math::kRight);
    center->transform().SetLocalRotation(turn);
}

DT_COMPONENT(FollowFingerRotateController);

}  // namespace dt
