/*
 * Registers the level's tutorial on Awake and then watches, frame by frame, how many cubes the
 * player carries. When the count reaches the threshold, Update starts a sequence that turns the
 * tip camera on, waits, and turns it off.
 */
#include "game/flow/TutorialTips.h"

#include "game/levels/LevelOutcome.h"
#include "game/player/Player.h"
#include "platform/data/Registry.h"
#include "platform/render/VirtualCamera.h"

namespace dt {

namespace {
void Show(const Ref<GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}
}  // namespace

void TutorialTips::Reflect(Fields<TutorialTips>& f) {
    f.Field("digTip", &TutorialTips::digTip)
        .Field("wallTip", &TutorialTips::wallTip)
        .Field("rideTip", &TutorialTips::rideTip)
        .Field("tipCamera", &TutorialTips::tipCamera);
}

void TutorialTips::Validate(DataProblems& problems) const {
    if (!digTip) problems.push_back({"digTip", "a tutorial needs all three tips"});
    if (!wallTip) problems.push_back({"wallTip", "a tutorial needs all three tips"});
    if (!rideTip) problems.push_back({"rideTip", "a tutorial needs all three tips"});
    if (!tipCamera || !tipCamera->GetComponent<VirtualCamera>())
        problems.push_back({"tipCamera", "needs an object with a VirtualCamera that shows the wall zone"});
}

void TutorialTips::Awake() { current = this; }

void TutorialTips::Update() {
    const Player* player = Player::Instance();
    const LevelOutcome* outcome = LevelOutcome::Instance();
    // Once the level is decided, no shot starts any more.
    if (wallShown || !player || (outcome && outcome->Decided())) return;
    // At least, not exactly: a count that jumps from 2 to 4 between frames still triggers the
    // shot.
    if (player->CarriedCount() < kCubesForWallTip) return;
    // Set before the sequence starts, so the next frames don't start another while it waits.
    wallShown = true;
    ShowTheWall();
}

Sequence TutorialTips::ShowTheWall() {
    Show(tipCamera, true);
    co_await Wait(kShotLength);
    Show(tipCamera, false);
}

DT_COMPONENT(TutorialTips);

}  // namespace dt
