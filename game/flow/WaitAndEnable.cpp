/*
 * Checks its object only after the wait, since it may be gone by then.
 */
#include "game/flow/WaitAndEnable.h"

namespace dt {

Sequence WaitAndEnable(Component& /*owner*/, float seconds, Ref<GameObject> object) {
    co_await Wait(seconds);
    if (object) object->SetActive(true);
}

}  // namespace dt
