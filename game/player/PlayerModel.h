// On the character's animated model: the three events of the dig swing
// (start, hit, end) reach the game here.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class Player;

class PlayerModel : public Component {
public:
    Ref<Player> player;
    TemplateRef hitPart;        // the effect of each hit
    Ref<GameObject> hitPartPos; // the weapon's striking point

    void StartSeeCube();
    void SwingSeeCube();
    void EnableSeeCube();

    static void Reflect(Fields<PlayerModel>& f);
};

}  // namespace dt
