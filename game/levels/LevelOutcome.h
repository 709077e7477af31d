// The level's outcome record: the pieces of the mountain still to go, the
// enemies in play, whether the dinosaur is free, the wall has fallen, and
// how the level ended; and the level's objects of the rescue. It is the one
// place that says where the level stands: behaviours that act on a change
// listen to Changed, behaviours whose rule is a per-frame check read it.
// There is one per level, found anew after a reload.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class LevelOutcome : public Component {
public:
    // Raised when the dinosaur is freed, the wall falls, the loss watch
    // picks the finisher, and the level is won or lost.
    static inline Event Changed;

    int pieceCount = 0;           // mountain pieces between the dinosaur and freedom
    int digDamageReduction = 0;   // taken off the character's pickaxe in this level
    Ref<GameObject> wallCubeParent;  // where laid cubes go; hidden when the dinosaur breaks free
    Ref<GameObject> rider;           // the character on the dinosaur's back, shown when it mounts
    Ref<GameObject> barrier;         // hidden when the dinosaur is freed
    Ref<GameObject> rideCamera;
    Ref<GameObject> victoryCamera;
    std::vector<Ref<GameObject>> victoryEffects;
    Ref<GameObject> progressTarget;  // where the HUD's progress bar is full: the mountain's door
    std::vector<Ref<GameObject>> enemies;  // each carries a Monster

    static LevelOutcome* Instance();

    int PiecesLeft() const { return piecesLeft_; }
    bool DinoFreed() const { return dinoFreed_; }
    bool WallFallen() const { return wallFallen_; }
    // Either of the two: play on the ice is over.
    bool Decided() const { return dinoFreed_ || wallFallen_; }
    bool LossWatchDone() const { return lossWatchDone_; }
    bool IsFinisher(const GameObject& enemy) const { return finisher_.Get() == &enemy; }
    Ref<GameObject> finisher() const { return finisher_; }
    bool KillingTime() const { return killingTime_; }
    bool Won() const { return won_; }
    bool Lost() const { return lost_; }
    int EnemiesInPlay() const { return enemiesInPlay_; }

    void Awake() override;
    // The loss watch: the first frame after the wall has fallen, one enemy
    // is chosen to kill the character.
    void Update() override;

    // A counting piece came into play; the step to exactly zero frees the dinosaur.
    void CountPiece();
    // An enemy joined the fight when play was pressed.
    void CountInEnemy() { ++enemiesInPlay_; }
    void WallFell();
    void BeginKillingTime() { killingTime_ = true; }
    void Win();
    void Lose();

    static void Reflect(Fields<LevelOutcome>& f);
    void Validate(DataProblems& problems) const;

private:
    static inline Ref<LevelOutcome> instance;

    int piecesLeft_ = 0;
    int enemiesInPlay_ = 0;
    bool dinoFreed_ = false;
    bool wallFallen_ = false;
    bool lossWatchDone_ = false;
    bool killingTime_ = false;
    bool won_ = false;
    bool lost_ = false;
    Ref<GameObject> finisher_;
};

}  // namespace dt
