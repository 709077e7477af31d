/*
 * Looks up the level's ride camera once at start, then copies its rotation on every update;
 * without a camera the object's rotation is left alone.
 */
#include "game/feel/FaceRideCamera.h"

#include "game/levels/LevelOutcome.h"
#include "platform/data/Registry.h"

namespace dt {

void FaceRideCamera::Reflect(Fields<FaceRideCamera>&) {}

void FaceRideCamera::Start() {
    if (LevelOutcome* outcome = LevelOutcome::Instance()) rideCamera = outcome->rideCamera;
}

void FaceRideCamera::Update() {
    if (rideCamera) transform().SetRotation(rideCamera->transform().rotation());
}

DT_COMPONENT(FaceRideCamera);

}  // namespace dt
