// On the character's animated model: the three events of the dig swing
// (start, hit, end) reach the game here.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class Player;

class SwingEvents : public Component {
public:
    Ref<Player> player;
    TemplateRef hitEffect;       // shown at each hit
    Ref<GameObject> strikePoint; // the pickaxe's striking point

    void SwingStarts();
    void SwingHits();
    void SwingEnds();

    static void Reflect(Fields<SwingEvents>& f);
};

}  // namespace dt
