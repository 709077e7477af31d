/*
 * Applies one force to each live body in pieces on the first Update, after which pushed turns
 * later frames away.
 */
#include "game/player/PiecePush.h"

#include "platform/data/Registry.h"
#include "platform/physics/RigidBody.h"

namespace dt {

void PiecePush::Reflect(Fields<PiecePush>& f) {
    f.Field("power", &PiecePush::power).Field("pieces", &PiecePush::pieces);
}

void PiecePush::Update() {
    if (pushed) return;
    // A power of 10 gives (0, -5, -10).
    for (const Ref<RigidBody>& body : pieces)
        if (body) body->AddForce(Vec3(0.0f, -0.5f * power, -power), ForceMode::Force);
    pushed = true;
}

DT_COMPONENT(PiecePush);

}  // namespace dt
