/*
 * Copies the whole rotation of the mountain's camera03 every frame, so the object stays parallel
 * to the camera's view rather than aiming at its position.
 */
#include "game/feel/LookAtCamera.h"

#include "game/wall/MountainIce.h"
#include "platform/data/Registry.h"

namespace dt {

void LookAtCamera::Reflect(Fields<LookAtCamera>& f) { f.Field("myLookTarget", &LookAtCamera::myLookTarget); }

void LookAtCamera::Start() {
    if (MountainIce* mountain = MountainIce::MyInstance()) myLookTarget = mountain->camera03;
}

void LookAtCamera::Update() {
    if (myLookTarget) transform().SetRotation(myLookTarget->transform().rotation());
}

DT_COMPONENT(LookAtCamera);

}  // namespace dt
