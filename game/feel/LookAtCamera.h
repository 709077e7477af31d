// Keeps a flat object (an enemy's health bar) turned the same way as the ride
// camera, so that it faces the player during the ride.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class LookAtCamera : public Component {
public:
    Ref<GameObject> myLookTarget;  // the ride camera, found when the component starts

    void Start() override;
    void Update() override;

    static void Reflect(Fields<LookAtCamera>& f);
};

}  // namespace dt
