// The panels' pop-in: after a wait, an object that starts hidden appears. The
// sequence belongs to the panel, so hiding the panel first cancels it.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

namespace dt {

Sequence WaitAndEnable(Component& owner, float seconds, Ref<GameObject> object);

}  // namespace dt
