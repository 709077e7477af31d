/*
 * Works out every frame which single hint the moment calls for and swaps the visible one only when
 * that answer changes. Wanted reads the outcome, the dinosaur and the player; LookOf turns the
 * answer into an object, and Show keeps what is on display in shown_.
 */
#include "game/flow/HintBoard.h"

#include "game/flow/TutorialTips.h"
#include "game/levels/GameState.h"
#include "game/levels/LevelOutcome.h"
#include "game/monsters/Dino.h"
#include "game/player/Player.h"
#include "platform/data/Registry.h"

namespace dt {

void HintBoard::Reflect(Fields<HintBoard>& f) {
    f.Field("runHint", &HintBoard::runHint)
        .Field("digHint", &HintBoard::digHint)
        .Field("wallHint", &HintBoard::wallHint)
        .Field("rideHint", &HintBoard::rideHint);
}

void HintBoard::Validate(DataProblems& problems) const {
    if (!runHint) problems.push_back({"runHint", "the board needs all four hints"});
    if (!digHint) problems.push_back({"digHint", "the board needs all four hints"});
    if (!wallHint) problems.push_back({"wallHint", "the board needs all four hints"});
    if (!rideHint) problems.push_back({"rideHint", "the board needs all four hints"});
}

void HintBoard::Update() { Show(Wanted()); }

// The HUD goes when the level is decided; a tutorial's tip on its own canvas goes with it.
void HintBoard::OnDisable() { Show(Hint::None); }

HintBoard::Hint HintBoard::Wanted() {
    const LevelOutcome* outcome = LevelOutcome::Instance();
    // The tests run from the end of the level backwards, so a later stage hides the hints of an
    // earlier one.
    if (outcome && (outcome->Won() || outcome->Lost() || outcome->WallFallen())) return Hint::None;
    if (outcome && outcome->DinoFreed()) {
        const Dino* dino = Dino::Current();
        // The ride hint stays until the dinosaur's first kill.
        return dino && dino->Kills() > 0 ? Hint::None : Hint::Ride;
    }
    const Player* player = Player::Instance();
    if (!PlayState::Is(GameState::Play) || !player) return Hint::None;
    // Both latches are updated before any hint is chosen, so a run or a swing counts even while
    // another hint is up. A first block ahead gives Dig; after one swing Dig does not return, and
    // Run is offered only if the player has not run yet.
    ran = ran || player->Running();
    dug = dug || player->Swinging();
    if (!dug && player->blockAhead()) return Hint::Dig;
    if (player->BringsCubesToTheWall()) return Hint::Wall;
    return ran ? Hint::None : Hint::Run;
}

GameObject* HintBoard::LookOf(Hint hint) const {
    const TutorialTips* tutorial = TutorialTips::Current();
    switch (hint) {
        // A tutorial's own tip replaces the board's hint when it is set; for Run that is digTip.
        case Hint::Run: return (tutorial && tutorial->digTip ? tutorial->digTip : runHint).Get();
        case Hint::Dig: return digHint.Get();
        case Hint::Wall: return (tutorial && tutorial->wallTip ? tutorial->wallTip : wallHint).Get();
        case Hint::Ride: return (tutorial && tutorial->rideTip ? tutorial->rideTip : rideHint).Get();
        case Hint::None: break;
    }
    return nullptr;
}

void HintBoard::Show(Hint hint) {
    if (hint == shown_) return;
    // Old off before new on, so two hints that share one object still leave it showing.
    if (GameObject* old = LookOf(shown_)) old->SetActive(false);
    if (GameObject* look = LookOf(hint)) look->SetActive(true);
    shown_ = hint;
}

DT_COMPONENT(HintBoard);

}  // namespace dt
