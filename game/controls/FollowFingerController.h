// Steers its object by a drag anywhere on the screen. The drag moves the
// indicator inside a rectangle or a circle; the object eases towards it and
// may turn to face it. Object and indicator are children of the holder, and
// every position here is local to the holder, so placing and turning the
// holder puts the play area anywhere. A full screen width of drag moves the
// indicator moveStepUnit; on reaching the edge the drag re-anchors 0.2 s
// later, so moving back moves the indicator back at once.
#pragma once

#include "game/controls/ControllerDirection.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

namespace dt {

class FollowFingerController : public Component {
public:
    enum class RangeType { RECTANGLE = 0, ROUND = 1 };

    float moveSpeed = 10.0f;    // easing rate towards the target, per second
    float rotateSpeed = 0.15f;  // share of the remaining turn done per frame
    RangeType rangeType = RangeType::RECTANGLE;
    ControllerDirection movementType = ControllerDirection::Horizontal;
    bool FollowRotate = true;  // false: the rotation is held at zero
    bool unStop = false;       // keep moving towards the indicator's side (RECTANGLE, Horizontal or Vertical)
    Vec2 moveStepUnit{10.0f, 10.0f};
    Vec2 moveRange{5.0f, 5.0f};  // half-extents (x is the ROUND radius); half of moveStepUnit at start
    Ref<GameObject> holder;
    Ref<GameObject> indicator;
    float holderAngleY = 0.0f;  // the holder's turn about the vertical, degrees

    static void Reflect(Fields<FollowFingerController>& f);
    void Validate(DataProblems& problems) const;

    void Start() override;
    void Update() override;

private:
    void Anchor();
    void Drag();
    void Follow();
    bool continuous() const;

    Vec2 posStart{0.0f};          // the pointer at the last anchoring, pixels
    Vec2 anchorIndicator{0.0f};   // the indicator's x and z then
    bool isReset = false;
    float resetTimer = 0.0f;
};

}  // namespace dt

DT_ENUM_VALUES(dt::FollowFingerController::RangeType, {"RECTANGLE", 0}, {"ROUND", 1});
