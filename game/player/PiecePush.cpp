#include "game/player/PiecePush.h"

#include "platform/physics/RigidBody.h"

namespace dt {

void PiecePush::Reflect(Fields<PiecePush>& f) {
    f.Field("power", &PiecePush::power)
        .Field("rbObject", &PiecePush::rbObject)
        .Field("once", &PiecePush::once);
}

void PiecePush::Update() {
    if (once) return;
    for (const Ref<RigidBody>& body : rbObject)
        if (body) body->AddForce(Vec3(0.0f, -0.5f * power, -power), ForceMode::Force);
    once = true;
}

DT_COMPONENT(PiecePush);

}  // namespace dt
