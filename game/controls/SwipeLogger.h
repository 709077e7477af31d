// A diagnostic: logs the direction of every swipe until it is first
// deactivated. It changes nothing in the game.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"
#include "platform/input/SwipeDetector.h"

namespace dt {

class SwipeLogger : public Component {
public:
    static void Reflect(Fields<SwipeLogger>& f);

    void SwipeDetect(SwipeData data);

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace dt
