/*
 * Schedules its object's removal on each activation before looking for a LevelOutcome, so the
 * piece goes even when there is none to count it.
 */
#include "game/wall/CountingPiece.h"

#include "game/levels/LevelOutcome.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"

namespace dt {

namespace {
constexpr float kRemoveAfter = 1.0f;
}

void CountingPiece::Reflect(Fields<CountingPiece>&) {}

void CountingPiece::OnEnable() {
    Destroy(&gameObject(), kRemoveAfter);
    if (LevelOutcome* outcome = LevelOutcome::Instance()) outcome->CountPiece();
}

DT_COMPONENT(CountingPiece);

}  // namespace dt
