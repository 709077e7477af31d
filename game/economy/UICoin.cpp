/*
 * Moves one coin through two stages of equal length. Start draws the coin's random values and
 * starts WaitForSend, which handles the timing: it picks the spread point, later hands the coin to
 * the target, and finally triggers the landing effects. LateUpdate does the moving, and isSpread
 * tells it which stage is running. Both rely on the parent, since positions are local: first to
 * the spreader, then to the target.
 */
#include "game/economy/UICoin.h"

#include "game/economy/SpreadCollectable.h"
#include "game/feel/TapticManager.h"
#include "game/flow/GameManager.h"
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
    // A quaternion and its negative are the same rotation, so flipping the sign when the dot
    // product is negative avoids blending the long way round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    return math::Normalize(a * (1.0f - t) + b * t);
}
}  // namespace

void UICoin::Reflect(Fields<UICoin>& f) {
    f.Field("spreadCollectable", &UICoin::spreadCollectable)
        .Field("isSpread", &UICoin::isSpread)
        .Field("euler", &UICoin::euler)
        .Field("spreadPositon", &UICoin::spreadPositon)
        .Field("randomDelay", &UICoin::randomDelay)
        .Field("time", &UICoin::time)
        .Field("repeatTime", &UICoin::repeatTime)
        .Field("animator", &UICoin::animator);
}

void UICoin::Start() {
    spreadCollectable = GetComponentInParent<SpreadCollectable>();
    time = 0.0f;
    repeatTime = 0;
    euler = transform().eulerAngles();
    // Only z is random; x and y keep the angles the coin was created with.
    euler.z = Random::Range(0.0f, 360.0f);
    randomDelay = Random::Range(0.8f, 1.0f);
    if (spreadCollectable && spreadCollectable->targetObject)
        animator = spreadCollectable->targetObject->GetComponent<Animator>();
    transform().SetEulerAngles(euler);
    float size = spreadCollectable ? spreadCollectable->startSize : 1.0f;
    transform().SetLocalScale(Vec3(size));
    WaitForSend();
}

Sequence UICoin::WaitForSend() {
    Destroy(&gameObject(), kLifetime);
    if (!spreadCollectable) co_return;  // placed outside a spreader: it only waits for its end
    SpreadCollectable& spreader = *spreadCollectable;
    transform().SetParent(&spreader.transform(), true);
    // An empty range (reach 0) gives its lower bound, so such a burst stays put.
    Vec3 offset(Random::Range(-spreader.spreadRangeX, spreader.spreadRangeX),
                Random::Range(-spreader.spreadRangeY, spreader.spreadRangeY), 0.0f);
    // Taken after SetParent, so the point is in the spreader's space, as LateUpdate expects.
    spreadPositon = transform().localPosition() + offset;

    co_await Wait(randomDelay);
    // Looked up again after the wait, as the spreader or its target may have changed meanwhile.
    // With no target the coin stays under the spreader and flies back to its origin.
    if (spreadCollectable && spreadCollectable->targetObject)
        transform().SetParent(&spreadCollectable->targetObject->transform(), true);
    isSpread = false;

    // The same delay again, so a draw of 0.9 starts the flight at about 0.9 s and lands at about
    // 1.8 s.
    co_await Wait(randomDelay);
    if (animator) animator->Play("CollectableScale");
    if (GameManager* gm = GameManager::Instance(); gm && gm->tapticManager)
        gm->tapticManager->Impact(HapticTypes::LightImpact, 0.0f, 1);
}

void UICoin::LateUpdate() {
    if (!spreadCollectable) return;
    float dt = Time::deltaTime();
    Transform& t = transform();
    if (isSpread) {
        // The share of the remaining way covered this frame: spreadSpeed 3 at 0.02 s gives 0.06.
        // The clamp stops a long frame from overshooting the point.
        float f = math::Clamp01(dt * static_cast<float>(spreadCollectable->spreadSpeed));
        t.SetLocalPosition(t.localPosition() + (spreadPositon - t.localPosition()) * f);
        return;
    }
    float f = math::Clamp01(dt * static_cast<float>(spreadCollectable->speed));
    // Eases the local position to zero, which is the parent's origin and so the target itself.
    t.SetLocalPosition(t.localPosition() - t.localPosition() * f);
    t.SetLocalRotation(Nlerp(t.localRotation(), math::kIdentity, f));
    // Shrinks by one unit a second until it has just passed zero.
    if (t.localScale().x >= 0.0f) t.SetLocalScale(t.localScale() - Vec3(dt));
}

DT_COMPONENT(UICoin);

}  // namespace dt
