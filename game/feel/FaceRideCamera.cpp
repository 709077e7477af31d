#include "game/feel/FaceRideCamera.h"

#include "game/levels/LevelOutcome.h"

namespace dt {

void FaceRideCamera::Reflect(Fields<FaceRideCamera>& f) { f.Field("myLookTarget", &FaceRideCamera::myLookTarget); }

void FaceRideCamera::Start() {
    if (LevelOutcome* mountain = LevelOutcome::MyInstance()) myLookTarget = mountain->camera03;
}

void FaceRideCamera::Update() {
    if (myLookTarget) transform().SetRotation(myLookTarget->transform().rotation());
}

DT_COMPONENT(FaceRideCamera);

}  // namespace dt
