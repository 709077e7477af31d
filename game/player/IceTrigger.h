// On each diggable ice block: where its ice cubes appear when it breaks, and
// the waypoints they fly through before they head for the character's back.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class IceTrigger : public Component {
public:
    Ref<GameObject> mPosition;  // release point
    std::vector<Ref<GameObject>> myIceCubeRound;

    // Releases this block's cubes towards the character.
    void IceCubeIns();

    static void Reflect(Fields<IceTrigger>& f);
};

}  // namespace dt
