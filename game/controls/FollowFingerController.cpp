/*
 * Turns pointer movement into an indicator position and moves the object after it. Update takes an
 * anchor on a press; while the pointer is held, Drag places the indicator relative to that anchor,
 * limits it to the range and calls Follow, so the object changes position only during a hold.
 * Reaching the edge sets isReset, which makes Update take a fresh anchor after a delay.
 */
#include "game/controls/FollowFingerController.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Registry.h"
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>

namespace dt {

namespace {

constexpr float kReanchorDelay = 0.2f;  // seconds at the edge before the drag re-anchors

}  // namespace

void FollowFingerController::Reflect(Fields<FollowFingerController>& f) {
    f.Field("moveSpeed", &FollowFingerController::moveSpeed)
        .Field("rotateSpeed", &FollowFingerController::rotateSpeed)
        .Field("rangeType", &FollowFingerController::rangeType)
        .Field("movementType", &FollowFingerController::movementType)
        .Field("FollowRotate", &FollowFingerController::FollowRotate)
        .Field("unStop", &FollowFingerController::unStop)
        .Field("moveStepUnit", &FollowFingerController::moveStepUnit)
        .Field("holder", &FollowFingerController::holder)
        .Field("indicator", &FollowFingerController::indicator)
        .Field("holderAngleY", &FollowFingerController::holderAngleY);
}

void FollowFingerController::Validate(DataProblems& problems) const {
    if (!indicator) problems.push_back({"indicator", "the indicator the drag moves is missing"});
}

// Replaces the default moveRange, which is not a data field: a step unit of 10 gives limits of -5
// and 5.
void FollowFingerController::Start() { moveRange = moveStepUnit * 0.5f; }

bool FollowFingerController::continuous() const {
    return unStop && rangeType == RangeType::RECTANGLE &&
           (movementType == ControllerDirection::Horizontal || movementType == ControllerDirection::Vertical);
}

void FollowFingerController::Update() {
    if (!FollowRotate) transform().SetLocalRotation(Quat(1, 0, 0, 0));
    // Clears the flag for good: continuous() itself needs unStop, so a later change of
    // movementType does not bring the mode back.
    if (!continuous()) unStop = false;
    // Without an indicator there is nothing to drag, and without a width
    // nothing to measure the drag by.
    if (indicator && Screen::width() > 0) {
        if (Input::GetPointerDown()) Anchor();
        if (Input::GetPointerHeld()) Drag();
        // Time is added only while isReset is set. Drag sets it again at the edge, so a held
        // pointer there re-anchors repeatedly.
        if (isReset && (resetTimer += Time::deltaTime()) >= kReanchorDelay) {
            resetTimer = 0.0f;
            isReset = false;
            Anchor();
        }
    }
    if (holder) holder->transform().SetLocalRotation(math::Euler(0.0f, holderAngleY, 0.0f));
}

void FollowFingerController::Anchor() {
    posStart = Input::pointerPosition();
    Vec3 at = indicator->transform().localPosition();
    anchorIndicator = Vec2(at.x, at.z);
}

void FollowFingerController::Drag() {
    float width = static_cast<float>(Screen::width());
    Vec2 moved = Input::pointerPosition() - posStart;
    // Both axes are divided by the width, so equal pixels count equally: 270 of 1080 pixels with a
    // unit of 10 moves 2.5.
    Vec2 ground = anchorIndicator + moveStepUnit * moved / width;  // screen up is +z
    Vec3 candidate(ground.x, indicator->transform().localPosition().y, ground.y);
    if (rangeType == RangeType::RECTANGLE) {
        candidate.x = std::clamp(candidate.x, -moveRange.x, moveRange.x);
        candidate.z = std::clamp(candidate.z, -moveRange.y, moveRange.y);
        if (std::abs(candidate.x) >= moveRange.x || std::abs(candidate.z) >= moveRange.y) isReset = true;
    } else if (float distance = glm::length(candidate); distance > moveRange.x) {
        // With a radius of 5, (6, 0, 8) has length 10 and is halved to (3, 0, 4).
        candidate *= moveRange.x / distance;  // back along the line to the centre
        isReset = true;
    }
    indicator->transform().SetLocalPosition(candidate);
    Follow();
}

void FollowFingerController::Follow() {
    Vec3 target = indicator->transform().localPosition();
    Vec3 at = transform().localPosition();
    bool keepGoing = continuous();
    if (FollowRotate) {
        Vec3 facing = target - at;
        if (keepGoing && glm::length(target) > moveStepUnit.x) facing = glm::normalize(target) * moveStepUnit.x;
        else if (keepGoing) facing = target;
        // A very short vector gives no steady direction, so the last rotation stays.
        if (glm::length(facing) > 0.1f)
            transform().SetLocalRotation(math::Slerp(transform().localRotation(), math::LookRotation(facing), rotateSpeed));
    }
    Vec3 goal = at;
    switch (movementType) {
    // When continuous, the goal stays ahead on the indicator's side: from 3 with the indicator at
    // 4 it is 5, not 4.
    case ControllerDirection::Horizontal: goal.x = keepGoing ? at.x + target.x * 0.5f : target.x; break;
    case ControllerDirection::Vertical: goal.z = keepGoing ? at.z + target.z * 0.5f : target.z; break;
    case ControllerDirection::Both:
    case ControllerDirection::Line: goal.x = target.x, goal.z = target.z; break;
    }
    // The cap keeps a long frame from overshooting: at speed 10, any frame of 0.1 s or more lands
    // on the goal.
    transform().SetLocalPosition(math::Lerp(at, goal, std::min(1.0f, moveSpeed * Time::deltaTime())));
}

DT_COMPONENT(FollowFingerController);

}  // namespace dt
