// On the character's animated model: the three events of the dig swing
// (start, hit, end) reach the game here.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"

namespace dt {

class Player;

class SwingEvents : public Component {
public:
    Ref<Player> player;
    TemplateRef hitPart;        // the effect of each hit
    Ref<GameObject> hitPartPos; // the weapon's striking point

    void StartSeeCube();
    void SwingSeeCube();
    void EnableSeeCube();

    static void Reflect(Fields<SwingEvents>& f);
};

}  // namespace dt
