// Recognises swipes of the primary finger and raises one class-level event
// per swipe. Handlers receive the swipe's record (also kept as LastSwipe()):
//
//     SwipeDetector::OnSwipe.Add<&SwipeLogger::SwipeDetect>(this);
//     void SwipeLogger::SwipeDetect(SwipeData data) { auto d = data.Direction; … }
//
// A swipe is a press and a release at least minDistance pixels apart; its
// direction is the axis it moved along most (vertical on a tie).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

namespace dt {

enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

struct SwipeData {
    Vec2 StartPosition{0.0f};
    Vec2 EndPosition{0.0f};
    SwipeDirection Direction = SwipeDirection::Up;
};

class SwipeDetector : public Component {
public:
    float minDistance = 50.0f;      // pixels
    bool detectDuringMove = false;  // true: a long drag raises a swipe each minDistance

    static inline EventOf<SwipeData> OnSwipe;
    static const SwipeData& LastSwipe() { return last_; }
    static SwipeDirection DirectionOf(Vec2 start, Vec2 end);

    void Update() override;
    void OnDisable() override;

    static void Reflect(Fields<SwipeDetector>& f);

private:
    void Raise(Vec2 end);

    static inline SwipeData last_;
    int finger_ = -1;
    Vec2 start_{0.0f};
};

}  // namespace dt

DT_ENUM_VALUES(dt::SwipeDirection, {"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3});
