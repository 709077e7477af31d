#include "game/economy/FlyingCoin.h"

#include "game/economy/CoinBurst.h"
#include "game/feel/HapticFeedback.h"
#include "platform/audio/Audio.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"

namespace dt {

namespace {
constexpr float kLifetime = 2.5f;  // always after the landing, at most 2.0 s in

// Normalised linear blend of two rotations along the shorter way.
Quat Nlerp(const Quat& a, Quat b, float t) {
    if (glm::dot(a, b) < 0.0f) b = -b;
    return math::Normalize(a * (1.0f - t) + b * t);
}
}  // namespace

void FlyingCoin::Reflect(Fields<FlyingCoin>&) {}

void FlyingCoin::Start() {
    burst = GetComponentInParent<CoinBurst>();
    Vec3 euler = transform().eulerAngles();
    euler.z = Random::Range(0.0f, 360.0f);
    flightTime = Random::Range(0.8f, 1.0f);
    if (burst && burst->target) targetAnimator = burst->target->GetComponent<Animator>();
    transform().SetEulerAngles(euler);
    float size = burst ? burst->startSize : 1.0f;
    transform().SetLocalScale(Vec3(size));
    Fly();
}

Sequence FlyingCoin::Fly() {
    Destroy(&gameObject(), kLifetime);
    if (!burst) co_return;  // placed outside a spreader: it only waits for its end
    CoinBurst& spreader = *burst;
    transform().SetParent(&spreader.transform(), true);
    // An empty range (reach 0) gives its lower bound, so such a burst stays put.
    // Drawn one after the other (y first): a call's arguments come in the compiler's order.
    float y = Random::Range(-spreader.spreadRangeY, spreader.spreadRangeY);
    float x = Random::Range(-spreader.spreadRangeX, spreader.spreadRangeX);
    Vec3 offset(x, y, 0.0f);
    spreadPoint_ = transform().localPosition() + offset;

    co_await Wait(flightTime);
    if (burst && burst->target) transform().SetParent(&burst->target->transform(), true);
    spreading_ = false;

    co_await Wait(flightTime);
    if (targetAnimator) targetAnimator->Play("CollectableScale");
    Audio::Play("coin.tick", burst ? burst->LandingPitch() : 1.0f);
    if (HapticFeedback* haptics = HapticFeedback::Instance()) haptics->Impact(HapticTypes::LightImpact, 0.0f, 1);
}

void FlyingCoin::LateUpdate() {
    if (!burst) return;
    float dt = Time::deltaTime();
    Transform& t = transform();
    if (spreading_) {
        float f = math::Clamp01(dt * static_cast<float>(burst->spreadSpeed()));
        t.SetLocalPosition(t.localPosition() + (spreadPoint_ - t.localPosition()) * f);
        return;
    }
    float f = math::Clamp01(dt * static_cast<float>(burst->speed()));
    t.SetLocalPosition(t.localPosition() - t.localPosition() * f);
    t.SetLocalRotation(Nlerp(t.localRotation(), math::kIdentity, f));
    // Shrinks by one unit a second until it has just passed zero.
    if (t.localScale().x >= 0.0f) t.SetLocalScale(t.localScale() - Vec3(dt));
}

DT_COMPONENT(FlyingCoin);

}  // namespace dt
