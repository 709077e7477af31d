// An ice piece that turns into something else when an object tagged
// "PlayerCube" touches it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class IcePieceSwap : public Component {
public:
    TemplateRef replacement;       // what the piece turns into
    Ref<GameObject> replacementPoint;  // where it appears

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(Fields<IcePieceSwap>& f);
};

}  // namespace dt
