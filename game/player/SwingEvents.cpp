#include "game/player/SwingEvents.h"

#include "game/player/Player.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"

namespace dt {

void SwingEvents::Reflect(Fields<SwingEvents>& f) {
    f.Field("player", &SwingEvents::player)
        .Field("hitEffect", &SwingEvents::hitEffect)
        .Field("strikePoint", &SwingEvents::strikePoint)
        .Op("SwingStarts", &SwingEvents::SwingStarts)
        .Op("SwingHits", &SwingEvents::SwingHits)
        .Op("SwingEnds", &SwingEvents::SwingEnds);
}

// The swing's start needs nothing of the game; the event marks the moment.
void SwingEvents::SwingStarts() {}

void SwingEvents::SwingHits() {
    if (player) player->Dig();
    // The spark shows even when the hit did nothing.
    if (hitEffect && strikePoint) Instantiate(*hitEffect, strikePoint->transform().position(), math::kIdentity);
}

void SwingEvents::SwingEnds() {
    if (player) player->EndSwing();
}

DT_COMPONENT(SwingEvents);

}  // namespace dt
