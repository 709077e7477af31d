#include "game/feel/Spin.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Registry.h"

namespace dt {

void Spin::Reflect(Fields<Spin>& f) {
    f.Field("x", &Spin::x).Field("y", &Spin::y).Field("z", &Spin::z).Field("reverse", &Spin::reverse).Field("speed", &Spin::speed);
}

void Spin::LateUpdate() {
    float angle = static_cast<float>(speed) * Time::deltaTime() * (reverse ? -1.0f : 1.0f);
    if (angle == 0.0f) return;
    // Self-space axes: each turn is about the object's axis as it stands now.
    if (x) transform().Rotate(Vec3(1, 0, 0), angle);
    if (y) transform().Rotate(Vec3(0, 1, 0), angle);
    if (z) transform().Rotate(Vec3(0, 0, 1), angle);
}

DT_COMPONENT(Spin);

}  // namespace dt
