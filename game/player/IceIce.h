// An ice piece that turns into something else when an object tagged
// "PlayerCube" touches it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class IceIce : public Component {
public:
    TemplateRef iceObject;  // what the piece turns into
    Ref<GameObject> insPos; // where that copy appears

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<IceIce>& f);
};

}  // namespace dt
