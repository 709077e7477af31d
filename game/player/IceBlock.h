// On each diggable ice block: where its ice cubes appear when it breaks, and
// the waypoints they fly through before they head for the character's back.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class IceBlock : public Component {
public:
    Ref<GameObject> releasePoint;
    std::vector<Ref<GameObject>> waypoints;

    // Releases this block's cubes towards the character.
    void ReleaseCubes();

    static void Reflect(Fields<IceBlock>& f);
};

}  // namespace dt
