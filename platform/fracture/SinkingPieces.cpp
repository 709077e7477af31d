/*
 * Takes the pieces handed to Sink through two phases on one clock, then destroys them. While
 * elapsed_ is below delay, Update only lets slow pieces fall asleep; after that it switches off
 * bodies and colliders once and lowers the pieces by a common step until sunk_ reaches depth.
 * pieces_, bodies_ and slowFor_ share one index, so Sink fills them together.
 */
#include "platform/fracture/SinkingPieces.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace dt {

namespace {
// Slower than these a piece counts as resting: the physics world's own
// sleeping speeds, which it waits two seconds on.
constexpr float kRestSpeed = 0.3f;
constexpr float kRestSpin = 0.5f;
}  // namespace

void SinkingPieces::Reflect(Fields<SinkingPieces>& f) {
    f.Field("delay", &SinkingPieces::delay)
        .Field("speed", &SinkingPieces::speed)
        .Field("depth", &SinkingPieces::depth)
        .Field("restDelay", &SinkingPieces::restDelay);
}

void SinkingPieces::Sink(std::vector<Ref<GameObject>> pieces) {
    pieces_ = std::move(pieces);
    bodies_.clear();
    bodies_.reserve(pieces_.size());
    // A missing piece or body still gets a null entry; skipping it would shift later indexes away
    // from slowFor_.
    for (const Ref<GameObject>& p : pieces_) bodies_.emplace_back(p ? p->GetComponent<RigidBody>() : nullptr);
    slowFor_.assign(pieces_.size(), 0.0f);
    elapsed_ = sunk_ = 0.0f;
    sinking_ = false;
}

void SinkingPieces::Update() {
    if (pieces_.empty()) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ < delay) {
        LetSlowPiecesSleep(Time::deltaTime());
        return;
    }
    if (!sinking_) {
        // From here on the pieces are scenery: no more bumping into them.
        sinking_ = true;
        for (const Ref<GameObject>& p : pieces_) {
            if (!p) continue;
            if (auto* body = p->GetComponent<RigidBody>()) body->SetEnabled(false);
            if (auto* collider = p->GetComponent<Collider>()) collider->SetEnabled(false);
        }
    }
    float step = speed * Time::deltaTime();
    sunk_ += step;
    // World space, because a tumbled piece's own down axis can point anywhere.
    for (const Ref<GameObject>& p : pieces_)
        if (p) p->transform().Translate(Vec3(0, -step, 0), Space::World);
    // With the defaults sinking takes 1.5 / 0.6 = 2.5 seconds, so pieces go about 4.5 seconds
    // after Sink.
    if (sunk_ < depth) return;
    for (const Ref<GameObject>& p : pieces_) Destroy(p.Get());
    pieces_.clear();
    bodies_.clear();
}

void SinkingPieces::LetSlowPiecesSleep(float dt) {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        RigidBody* body = bodies_[i].Get();
        if (!body || body->isKinematic() || body->IsSleeping()) continue;
        Vec3 v = body->velocity(), w = body->angularVelocity();
        bool slow = glm::dot(v, v) < kRestSpeed * kRestSpeed && glm::dot(w, w) < kRestSpin * kRestSpin;
        // One fast frame restarts the count. It is kept during sleep, so a piece put to sleep here
        // and woken while still slow sleeps again on the next update.
        slowFor_[i] = slow ? slowFor_[i] + dt : 0.0f;
        if (slowFor_[i] >= restDelay) body->Sleep();
    }
}

DT_COMPONENT(SinkingPieces);

}  // namespace dt
