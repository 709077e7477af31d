// The player's dinosaur. It stands frozen in the mountain of ice until the
// last piece is gone, then breaks free, waits for the character to mount it
// and is driven with the joystick. Each enemy it touches it kills with one
// blow, for 10 coins; after the last one the level is won.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

namespace dt {

class Animator;
class BoxCollider;
class BreakableIce;
class FloatingJoystick;
class JoystickSteering;
struct Material;
class MeshRenderer;
class Monster;
class RigidBody;

class Dino : public Component {
public:
    // The moments of its story that the rest of the game follows.
    static inline Event BreakingFree;  // the shell is about to crack
    static inline Event RideStarting;  // the character is on its back
    static inline Event RideStarted;   // a second later: it can be driven
    static inline Event Celebrating;   // the last enemy is down

    Ref<Animator> animator;
    Ref<RigidBody> body;
    Ref<BoxCollider> bodyCollider;
    Ref<MeshRenderer> meshRenderer;
    Ref<BreakableIce> iceShell;
    Asset<Material> freedMaterial;
    Ref<GameObject> facing;  // the way it turns while it waits for its rider
    float rideSpeed = 0.0f;
    float turnSpeed = 0.0f;

    // The level's dinosaur, or null while there is none.
    static Dino* Current() { return current.Get(); }

    // Freed, and its break-out starts on its next frame.
    bool WakePending() const { return wakePending; }
    bool Driven() const { return driven; }
    bool TurningToFacing() const { return turningToFacing; }
    int Kills() const { return kills; }
    // The enemy of the attack under way or the last one.
    Monster* prey() const { return prey_.Get(); }
    Ref<FloatingJoystick> joystick() const;
    void TakeJoystick(Ref<FloatingJoystick> joystick);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerStay(Collider& other) override;

    // Animation events of the attack: the blow lands, the attack is over.
    void StrikeLands();
    void StrikeEnds();

    static void Reflect(Fields<Dino>& f);

private:
    void OnOutcomeChanged();
    void OnMounted();
    void DriveStep();
    void SetRun(bool run);
    Sequence BreakFree();
    Sequence StartRide();
    Sequence Celebrate();

    static inline Ref<Dino> current;

    Ref<JoystickSteering> steering;
    Ref<Monster> prey_;
    int kills = 0;
    bool woken = false;
    bool wakePending = false;
    bool driven = false;
    bool turningToFacing = false;
    bool attacking = false;
};

}  // namespace dt
