/*
 * Starts sinking through a coroutine rather than in OnEnable itself, then steps towards restPoint
 * at downSpeed units per second until the step reports arrival within 0.1 units, which destroys
 * the object. The target is read again for each step, and without one the piece does not move.
 */
#include "game/wall/SinkingPiece.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"

namespace dt {

namespace {
constexpr float kRestReach = 0.1f;
}

void SinkingPiece::Reflect(Fields<SinkingPiece>& f) {
    f.Field("downSpeed", &SinkingPiece::downSpeed).Field("restPoint", &SinkingPiece::restPoint);
}

void SinkingPiece::OnEnable() { StartSinkingNextFrame(); }

void SinkingPiece::Update() {
    if (!sinking || !restPoint) return;
    math::Step step = math::StepTowards(transform().position(), restPoint->transform().position(),
                                        downSpeed * Time::deltaTime(), kRestReach);
    transform().SetPosition(step.position);
    if (step.arrived) Destroy(&gameObject());
}

// The piece sinks from the frame after it came into play.
Sequence SinkingPiece::StartSinkingNextFrame() {
    co_await Wait(0.0);
    sinking = true;
}

DT_COMPONENT(SinkingPiece);

}  // namespace dt
