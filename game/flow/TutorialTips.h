// A level's tutorial: three tips that come and go as a first-time player
// plays, and a short camera shot of the wall zone. The dig tip shows when
// play begins; the wall tip and the shot come the first time three cubes
// are carried, and from then on the dig tip comes back whenever the load is
// empty; the ride tip replaces both once the dinosaur is freed, and all go
// when the level is won or lost. A level that has them keeps the HUD's own
// tips hidden.
//
// The shot only switches its own view on and off: its camera's priority lies
// above the play camera's and below the rescue's, so the rescue's views win
// over it at once, and when it ends the director shows whatever the game
// shows by then.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

namespace dt {

class TutorialTips : public Component {
public:
    static constexpr int kCubesForWallTip = 3;
    static constexpr float kShotLength = 2.5f;

    Ref<GameObject> digTip;     // run and dig
    Ref<GameObject> wallTip;    // carry the cubes to the wall
    Ref<GameObject> rideTip;    // ride the dinosaur
    Ref<GameObject> tipCamera;  // a view of the wall zone

    // The level's tutorial, or null in a level without one.
    static TutorialTips* Current() { return current.Get(); }

    void Awake() override;
    void Update() override;

    static void Reflect(Fields<TutorialTips>& f);
    void Validate(DataProblems& problems) const;

private:
    Sequence ShowTheWall();

    static inline Ref<TutorialTips> current;

    bool digTipShown = false;
    bool wallTipShown = false;
    bool rideTipShown = false;
    bool tipsGone = false;
};

}  // namespace dt
