#include "game/player/IceBlock.h"

#include "game/flow/GameManager.h"
#include "game/player/Player.h"

namespace dt {

void IceBlock::Reflect(Fields<IceBlock>& f) {
    f.Field("mPosition", &IceBlock::mPosition)
        .Field("myIceCubeRound", &IceBlock::myIceCubeRound)
        .Op("IceCubeIns", &IceBlock::IceCubeIns);
}

void IceBlock::IceCubeIns() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->player) gm->player->IceCubeIns(mPosition, myIceCubeRound);
}

DT_COMPONENT(IceBlock);

}  // namespace dt
