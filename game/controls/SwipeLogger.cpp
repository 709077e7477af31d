#include "game/controls/SwipeLogger.h"

#include "platform/core/Log.h"
#include "platform/data/Registry.h"

#include <string>

namespace dt {

void SwipeLogger::Reflect(Fields<SwipeLogger>&) {}

// Subscribed once, when made; a later activation does not subscribe again.
void SwipeLogger::Awake() { SwipeDetector::OnSwipe.Add<&SwipeLogger::SwipeDetect>(this); }

void SwipeLogger::OnDisable() { SwipeDetector::OnSwipe.Remove<&SwipeLogger::SwipeDetect>(this); }

// A logger made disabled never runs OnDisable; once destroyed, the event must
// not call it.
void SwipeLogger::OnDestroy() { SwipeDetector::OnSwipe.Remove<&SwipeLogger::SwipeDetect>(this); }

void SwipeLogger::SwipeDetect(SwipeData data) {
    Log::Info(std::string("Swipe in Direction: ") + EnumName(data.Direction));
}

DT_COMPONENT(SwipeLogger);

}  // namespace dt
