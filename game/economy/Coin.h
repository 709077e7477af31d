// A coin lying in the level: worth one level coin and a medium tap when the
// character touches it; it plays its pick-up and is gone 0.45 s later.
#pragma once

#include "platform/core/Component.h"
#include "platform/data/Reflect.h"

namespace dt {

class Coin : public Component {
public:
    TemplateRef particle;  // the pop shown where it was picked up
    bool showText = false;
    bool showParticle = false;

    void OnCollisionEnter(const Collision& collision) override;

    static void Reflect(Fields<Coin>& f);
};

}  // namespace dt
