// The character the user steers with the floating joystick, and the hub of
// the digging game: it runs while the finger is down, looks ahead for an ice
// block while it stands still and starts a dig swing, carries the ice cubes
// that broken blocks release on its back, lays them into the wall while it is
// inside the wall zone, and runs to the dinosaur once the mountain is cleared.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class Animator;
class BackIceCube;
class FloatingJoystick;
class IceTrigger;
class MyMonster;
class RigidBody;
class TriggerExplosionOnCollision;

class Player : public Component {
public:
    Ref<FloatingJoystick> joystick;
    Ref<Animator> myAnimator;  // "run", "dig" and "die"
    Ref<RigidBody> rb;
    Ref<GameObject> mPosition;
    // Holder on the back: every carried cube is parented to it.
    Ref<GameObject> backParent;
    // Landing point of a flying cube while nothing is carried.
    Ref<GameObject> firstPos;
    Ref<GameObject> secondPos;
    Ref<GameObject> rayPos;
    // Slots on the back; the third gives the first carried cube's place.
    std::vector<Ref<GameObject>> backPosition;
    // The carried cubes, bottom first.
    std::vector<Ref<GameObject>> blocks;
    Ref<GameObject> seeCubeObject;
    TemplateRef cubeMaster;  // the flying ice cube
    Ref<GameObject> trailWeapon;
    TemplateRef bloodPart;
    Vec3 rayCastSize{0.0f};
    Ref<TriggerExplosionOnCollision> fractureOn;
    Ref<IceTrigger> iceTrigger;  // the block being dug
    Ref<MyMonster> myMonster;
    float moveSpeed = 0.0f;
    float moveSpeed02 = 0.0f;  // the run to the dinosaur
    float rayCastDistance = 0.0f;
    bool move = false;
    bool swing = false;
    bool defensePos = false;  // inside the wall zone
    bool moveTRex = false;
    int blockCount = 0;  // always the number of carried cubes
    int punchingIceDamage = 0;
    int cubeInsCount = 0;  // cubes released by one broken block

    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // The hit of a dig swing.
    void Digging();
    // Releases one broken block's cubes at tPos, flying through posRounds.
    void IceCubeIns(Ref<GameObject> tPos, const std::vector<Ref<GameObject>>& posRounds);
    Sequence ExampleCoroutineCube(Ref<GameObject> tPos, std::vector<Ref<GameObject>> posRounds);
    // Adds a hidden pooled cube on top of the stack; shows the one at index.
    void AddBlock();
    void EnableBlock(int index);
    // Lays the top carried cube into the wall; one laying step of 0.2 s.
    void MoveCube(BackIceCube* backIceCube);
    Sequence ExampleCoroutine(Ref<BackIceCube> backIceCube);

    static void Reflect(Fields<Player>& f);
    void Validate(DataProblems& problems) const;

private:
    void Run(Vec2 direction);
    void Stop();
    void LookOut();
    void RescueRun();

    Ref<GameObject> mPos;
    Ref<BackIceCube> backIceCube;
    bool enumWait = false;
    bool once = false;
    bool once02 = false;
};

}  // namespace dt
