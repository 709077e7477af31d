// Swings its object around a pivot by horizontal drags: the object becomes
// the pivot's child, and the drag value (a full screen width moves it
// moveStepUnit.x) sets the pivot's angle. The value persists between drags,
// so a new touch never makes the pivot jump. A mode places the object radius
// from the origin and picks the axis the pivot turns about.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

namespace dt {

class FollowFingerRotateController : public Component {
public:
    enum class RotateDirection { RotateZ = 0, RotateY = 1, RotateX = 2 };

    Ref<GameObject> center;  // the pivot
    float speedRotate = 0.5f;
    float radius = 5.0f;
    Vec2 moveStepUnit{10.0f, 10.0f};

    static void Reflect(Fields<FollowFingerRotateController>& f);
    void Validate(DataProblems& problems) const;

    // Modes: the object radius along world up, right or forward; the pivot
    // turns about world forward, up or right.
    void RotateZ();
    void RotateX();
    void RotateY();
    // Counter-clockwise or clockwise; either starts the current mode afresh.
    void CCW();
    void CW();
    void ResetTransform();

    void Start() override;
    void Update() override;

private:
    void Select(RotateDirection mode, Vec3 placement);
    void Anchor();
    void Drag();
    void TurnPivot();

    int direction = 1;  // 1 counter-clockwise, -1 clockwise
    RotateDirection mode = RotateDirection::RotateZ;
    Vec2 posStart{0.0f};     // the pointer at the last anchoring, pixels
    Vec2 anchorValue{0.0f};  // the drag value then
    Vec3 dragValue{0.0f};    // x turns the pivot; z follows vertical drags
};

}  // namespace dt

DT_ENUM_VALUES(dt::FollowFingerRotateController::RotateDirection, {"RotateZ", 0}, {"RotateY", 1}, {"RotateX", 2});
