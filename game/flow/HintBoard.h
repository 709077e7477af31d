// The one owner of the hints on screen: it shows at most one at a time, each
// for as long as its moment lasts, and none while the character cannot move
// yet (the opening) or once the level is decided.
//
//   run   the ghost finger on the joystick's area, until the first run
//   dig   "lift to dig" while a block lies ahead of the running character,
//         until the first swing
//   wall  while cubes are carried outside the wall zone, until the dinosaur
//         is free
//   ride  from the dinosaur's freedom until its first kill
//
// When several want the screen, the later moment wins (ride, dig, wall,
// run). A level with a tutorial (TutorialTips) lends its own run, wall and
// ride tips, which then stand in for the HUD's.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class HintBoard : public Component {
public:
    enum class Hint { None, Run, Dig, Wall, Ride };

    Ref<GameObject> runHint, digHint, wallHint, rideHint;

    // The hint on screen.
    Hint shown() const { return shown_; }

    void Update() override;
    void OnDisable() override;

    static void Reflect(Fields<HintBoard>& f);
    void Validate(DataProblems& problems) const;

private:
    // The hint the moment calls for; notes the moments that have passed.
    Hint Wanted();
    // What shows a hint: the level tutorial's tip where it has one.
    GameObject* LookOf(Hint hint) const;
    void Show(Hint hint);

    Hint shown_ = Hint::None;
    bool ran = false;
    bool dug = false;
};

}  // namespace dt
