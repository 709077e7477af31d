/*
 * Each frame the nearest living enemy's distance gives a wanted scale, a spring moves the current
 * scale towards it, and Apply writes the result to the camera. The scale and its speed carry over
 * between frames; OnEnable resets both, so no motion is left from an earlier ride.
 */
#include "game/flow/RideFraming.h"

#include "game/levels/LevelOutcome.h"
#include "game/monsters/Dino.h"
#include "game/monsters/Monster.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dt {

void RideFraming::Reflect(Fields<RideFraming>& f) {
    f.Field("nearDistance", &RideFraming::nearDistance)
        .Field("farDistance", &RideFraming::farDistance)
        .Field("farthestScale", &RideFraming::farthestScale)
        .Field("easeTime", &RideFraming::easeTime);
}

void RideFraming::Validate(DataProblems& problems) const {
    // The checks are written as negations so that NaN, which fails every comparison, is reported
    // too.
    if (!(nearDistance >= 0.0f)) problems.push_back({"nearDistance", "must be 0 or more"});
    // Equal distances would make WantedScale divide by zero.
    if (!(farDistance > nearDistance)) problems.push_back({"farDistance", "must be more than nearDistance"});
    if (!(farthestScale >= 1.0f)) problems.push_back({"farthestScale", "must be 1 or more: the view only pulls back"});
    if (!(easeTime >= 0.0f)) problems.push_back({"easeTime", "must be 0 or more"});
}

void RideFraming::Awake() {
    view = GetComponent<VirtualCamera>();
    // Kept once as the base for Apply. Scaling the current offset instead would compound frame
    // after frame.
    if (view) setOffset = view->followOffset;
}

// The view starts at the framing it wants, so the cut or blend into it goes
// straight there.
void RideFraming::OnEnable() {
    scale = WantedScale();
    speed = 0.0f;
    Apply();
}

void RideFraming::LateUpdate() {
    const float wanted = WantedScale();
    const float dt = Time::deltaTime();
    if (easeTime <= 0.0f) {
        scale = wanted;
        speed = 0.0f;
    } else {
        // A critically damped spring: it sets off gently, does not overshoot
        // and follows a moving goal without a jerk.
        const float omega = 2.0f / easeTime, x = omega * dt;
        // Approximates exp(-x) and stays between 0 and 1 for any positive x, so a long frame
        // cannot make the spring blow up. With an easeTime of 0.8 and a 0.02 s frame, omega is
        // 2.5, x is 0.05 and decay about 0.951.
        const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const float gap = scale - wanted;
        const float pull = (speed + omega * gap) * dt;
        speed = (speed - omega * pull) * decay;
        scale = wanted + (gap + pull) * decay;
    }
    Apply();
}

float RideFraming::WantedScale() const {
    const Dino* dino = Dino::Current();
    const LevelOutcome* outcome = LevelOutcome::Instance();
    if (!dino || !outcome) return 1.0f;
    const Vec3 at = dino->transform().position();
    float nearest = std::numeric_limits<float>::infinity();
    for (const Ref<GameObject>& e : outcome->enemies) {
        const Monster* enemy = e ? e->GetComponent<Monster>() : nullptr;
        if (!enemy || enemy->Dead() || !e->activeInHierarchy()) continue;
        Vec3 d = e->transform().position() - at;
        // Distance along the ground; height is ignored.
        nearest = std::min(nearest, std::hypot(d.x, d.z));
    }
    // Still infinite when no living enemy was found.
    if (!std::isfinite(nearest)) return 1.0f;
    // With the default fields, an enemy 6 away gives a share of 0.25, eased to 0.156, and so a
    // scale of 1.125.
    float share = std::clamp((nearest - nearDistance) / (farDistance - nearDistance), 0.0f, 1.0f);
    share = share * share * (3.0f - 2.0f * share);  // eased in and out at both ends
    return 1.0f + (farthestScale - 1.0f) * share;
}

void RideFraming::Apply() {
    if (view) view->followOffset = setOffset * scale;
}

DT_COMPONENT(RideFraming);

}  // namespace dt
