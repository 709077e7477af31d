/*
 * Waits out a delay after Sink is given pieces, then lowers them together a little each frame and
 * destroys them once they are deep enough. An empty list means there is nothing to do.
 */
#include "platform/services/SinkingPieces.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace dt {

void SinkingPieces::Reflect(Fields<SinkingPieces>& f) {
    f.Field("delay", &SinkingPieces::delay).Field("speed", &SinkingPieces::speed).Field("depth", &SinkingPieces::depth);
}

void SinkingPieces::Sink(std::vector<Ref<GameObject>> pieces) {
    pieces_ = std::move(pieces);
    elapsed_ = sunk_ = 0.0f;
    sinking_ = false;
}

void SinkingPieces::Update() {
    if (pieces_.empty()) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ < delay) return;
    if (!sinking_) {
        // From here on the pieces are scenery: no more bumping into them.
        sinking_ = true;
        for (const Ref<GameObject>& p : pieces_) {
            if (!p) continue;
            // Kinematic, so that gravity no longer moves the body and the Translate below sets its
            // pace.
            if (auto* body = p->GetComponent<RigidBody>()) body->SetKinematic(true);
            if (auto* collider = p->GetComponent<Collider>()) collider->SetEnabled(false);
        }
    }
    float step = speed * Time::deltaTime();
    sunk_ += step;
    for (const Ref<GameObject>& p : pieces_)
        if (p) p->transform().Translate(Vec3(0, -step, 0), Space::World);
    // One total serves the whole batch: with depth 1 and steps of 0.4, the pieces go after the
    // third step, at 1.2.
    if (sunk_ < depth) return;
    for (const Ref<GameObject>& p : pieces_) Destroy(p.Get());
    pieces_.clear();
}

DT_COMPONENT(SinkingPieces);

}  // namespace dt
