#include "game/wall/SinkingPiece.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace dt {

namespace {
constexpr float kRestReach = 0.1f;
}

void SinkingPiece::Reflect(Fields<SinkingPiece>& f) {
    f.Field("downSpeed", &SinkingPiece::downSpeed).Field("DownPos", &SinkingPiece::DownPos);
}

void SinkingPiece::OnEnable() { DelayEnable(); }

void SinkingPiece::Update() {
    if (!move || !DownPos) return;
    Vec3 rest = DownPos->transform().position();
    Vec3 position = math::MoveTowards(transform().position(), rest, downSpeed * Time::deltaTime());
    transform().SetPosition(position);
    if (math::Distance(position, rest) < kRestReach) Destroy(&gameObject());
}

// The piece sinks from the frame after it came into play.
Sequence SinkingPiece::DelayEnable() {
    co_await Wait(0.0);
    move = true;
}

DT_COMPONENT(SinkingPiece);

}  // namespace dt
