// Keeps a flat object (an enemy's health bar) turned the same way as the ride
// camera, so that it faces the player during the ride.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class FaceRideCamera : public Component {
public:
    void Start() override;
    void Update() override;

    static void Reflect(Fields<FaceRideCamera>& f);

private:
    Ref<GameObject> rideCamera;  // the level's, found when the component starts
};

}  // namespace dt
