// An enemy monster. It stands still until play is pressed, then walks to the
// ice wall and breaks it from the top, one cube per attack: the most recently
// laid cube first. When the wall is empty the level is lost and it runs at the
// character; when the dinosaur is freed it flees between its flee points
// until the dinosaur catches it. The first arrival of the enemy marked
// endsOpening ends the opening and starts play.
//
// Bodies keep apart: on its way an enemy steps around the character and the
// enemies that stand still, enemies at the wall (and at the character, when
// the wall has fallen) stand side by side, and a caught or dead enemy is
// shoved out of the dinosaur's body.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

#include <optional>
#include <vector>

namespace dt {

class Animator;
class Image;
class WallCube;
class WallZone;

class Monster : public Component {
public:
    // Raised when the enemy that ends the opening first reaches the wall.
    static inline Event OpeningEnded;

    Ref<WallZone> wall;
    std::vector<Ref<GameObject>> fleePoints;
    bool endsOpening = false;
    bool setsOutLate = false;  // sets out 8 to 12 s after play, not after setOutDelay
    float setOutDelay = 0.0f;
    float walkSpeed = 0.0f;      // to the wall after the first approach, and when fleeing
    float runSpeed = 0.0f;       // the first approach, and the chase of the character
    float stepBackSpeed = 0.0f;  // back to where an attack started
    float turnSpeed = 0.0f;      // degrees per second, per second since the game started
    float attackPause = 0.0f;    // after stepping back, before the next cube
    Ref<Animator> animator;
    Ref<GameObject> healthBar;
    Ref<Image> healthFill;
    TemplateRef bloodEffect;
    Ref<GameObject> bloodEffectPoint;
    TemplateRef bloodPool;
    TemplateRef hitEffect;
    Ref<GameObject> hitPoint;

    // The cube this enemy has claimed for its next blow, or null.
    Ref<GameObject> targetCube() const { return target; }
    bool Fleeing() const { return fleeing; }
    bool Dead() const { return dead; }
    // On its way to the wall or to the character: not a body in the way of others.
    bool Walking() const { return chaseStarted ? chasing : approaching; }
    // Where it stands to strike the wall, once it has chosen a place.
    std::optional<Vec3> wallSpot() const;

    void Update() override;
    void LateUpdate() override;

    // Animation events: the blow on the wall ("attack") and the finishing blow ("attackEnd").
    void StrikeWall();
    void FinishingBlow();
    // The dinosaur has it: it stops fleeing.
    void Caught();
    // The dinosaur's blow: it dies where it stands.
    void Killed();
    // The health bar drains in steps of 0.05 and hides.
    void DrainHealthBar();

    static void Reflect(Fields<Monster>& f);

private:
    void CountIn();
    void ClaimTopCube(bool fixApproachNow);
    template <class Visit>
    void ForEachOther(Visit visit) const;
    void FixApproachPoint(const Vec3& cube);
    Vec3 FreeSpotNear(const Vec3& wanted) const;
    Vec3 WayAround(const Vec3& to) const;
    void ApproachStep();
    void StepBackStep();
    void FleeStep();
    void ChaseStep();
    void StayClearOfDino();
    void DrawFleeTarget();
    void TurnAlong(const Vec3& direction);
    void SetRun(bool run);
    size_t LaidCubeCount() const;

    Sequence SetOut(double delay);
    Sequence Attack();
    Sequence PauseThenNextCube();
    Sequence DrainHealth();

    Ref<GameObject> target;
    Ref<WallCube> targetWallCube;
    Ref<GameObject> chased;
    Vec3 approachPoint{0.0f};
    Vec3 attackStart{0.0f};
    Vec3 fleeTarget{0.0f};
    bool countedIn = false;
    bool approaching = false;
    bool firstApproach = false;
    bool approachPointFixed = false;
    bool hasWallSpot = false;
    bool steppingBack = false;
    bool fleeStarted = false;
    bool fleeing = false;
    bool chaseStarted = false;
    bool chasing = false;
    bool dead = false;
};

}  // namespace dt
