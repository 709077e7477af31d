// A trigger probe in front of the character: an ice block that enters it
// fires the character's dig animation.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

class Player;

class DigProbe : public Component {
public:
    Ref<Player> player;

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<DigProbe>& f);
};

}  // namespace dt
