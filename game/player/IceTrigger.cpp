/*
 * Passes the release point and waypoints, not the block itself, to the character that GameManager
 * holds; without a manager or a character, nothing is released.
 */
#include "game/player/IceTrigger.h"

#include "game/flow/GameManager.h"
#include "game/player/Player.h"
#include "platform/data/Registry.h"

namespace dt {

void IceTrigger::Reflect(Fields<IceTrigger>& f) {
    f.Field("mPosition", &IceTrigger::mPosition)
        .Field("myIceCubeRound", &IceTrigger::myIceCubeRound)
        .Op("IceCubeIns", &IceTrigger::IceCubeIns);
}

void IceTrigger::IceCubeIns() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->player) gm->player->IceCubeIns(mPosition, myIceCubeRound);
}

DT_COMPONENT(IceTrigger);

}  // namespace dt
