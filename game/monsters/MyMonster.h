// The player's dinosaur. It stands frozen in the mountain of ice until the
// last piece is gone, then breaks free, waits for the character to mount it
// and is driven with the joystick. Each enemy it touches it kills with one
// blow, for 10 coins; after the last one the level is won.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

namespace dt {

class Animator;
class BoxCollider;
class FloatingJoystick;
class Material;
class MeshRenderer;
class MonsterEnemy;
class RigidBody;
class TriggerExplosionOnCollision;

class MyMonster : public Component {
public:
    Ref<FloatingJoystick> joystick;
    bool Alive = false;
    bool move = false;
    bool rotating = false;
    Ref<Animator> myAnimator;
    Ref<MonsterEnemy> monsterEnemy;
    Ref<GameObject> target;
    Ref<GameObject> targetRot;
    float speed = 0.0f;
    float rotateSpeed = 0.0f;
    Ref<RigidBody> rb;
    Ref<MeshRenderer> meshRenderer;
    Ref<BoxCollider> myCollider;
    Ref<TriggerExplosionOnCollision> fractureOn;
    Asset<Material> myMat;
    int killEnemy = 0;

    void Update() override;
    void OnTriggerStay(Collider& other) override;

    // The ride begins; the character starts it when it reaches the dinosaur.
    Sequence ExampleCoroutine02();
    void ControlCoroutine02();
    // Animation events of the attack: the blow lands, the attack is over.
    void Attacked();
    void AttackEnd();
    void Win();

    static void Reflect(Fields<MyMonster>& f);

private:
    void DriveStep();
    void SetRun(bool run);
    Sequence ExampleCoroutine();
    Sequence WinCoroutine();

    bool attacking = false;
};

}  // namespace dt
