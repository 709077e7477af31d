// A level's tutorial: its own, richer looks for the run, wall and ride
// hints (the hint board shows them in place of the HUD's, one at a time), and
// a short camera shot of the wall zone the first time three cubes are
// carried.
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

    Ref<GameObject> digTip;     // run and dig: the board's run hint
    Ref<GameObject> wallTip;    // carry the cubes to the wall: its wall hint
    Ref<GameObject> rideTip;    // ride the dinosaur: its ride hint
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

    bool wallShown = false;
};

}  // namespace dt
