/*
 * Hands the block itself to the live Player, which takes the release point and waypoints from it;
 * with no live Player, nothing is released.
 */
#include "game/player/IceBlock.h"

#include "game/player/Player.h"
#include "platform/data/Registry.h"

namespace dt {

void IceBlock::Reflect(Fields<IceBlock>& f) {
    f.Field("releasePoint", &IceBlock::releasePoint)
        .Field("waypoints", &IceBlock::waypoints)
        .Op("ReleaseCubes", &IceBlock::ReleaseCubes);
}

void IceBlock::ReleaseCubes() {
    if (Player* player = Player::Instance()) player->ReleaseCubes(*this);
}

DT_COMPONENT(IceBlock);

}  // namespace dt
