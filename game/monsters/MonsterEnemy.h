// An enemy monster. It stands still until play is pressed, then walks to the
// ice wall and breaks it from the top, one cube per attack: the most recently
// laid cube first. When the wall is empty the level is lost and it runs at the
// character; when the dinosaur is freed it flees between its escape points
// until the dinosaur catches it. The first arrival of the enemy marked `allow`
// ends the opening and starts play.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class Animator;
class BackCube;
class BackIceCube;
class Image;

class MonsterEnemy : public Component {
public:
    Ref<Image> healthImage;
    bool moveBack = false;
    bool moveCube = false;
    bool escape = false;
    bool killPlayer = false;
    bool beginning = false;
    bool allow = false;
    bool waitingEnemy = false;
    bool allowKilling = false;
    float speed02 = 0.0f;
    float speed03 = 0.0f;
    float rotateSpeed = 0.0f;
    float waitingMoveWall = 0.0f;
    float waitAttacking = 0.0f;
    float beginSpeed = 0.0f;
    Ref<Animator> myAnimator;
    Vec3 lastPos{0.0f};
    Vec3 cubePos{0.0f};
    Vec3 escapeTarget{0.0f};
    Ref<BackIceCube> backIceCube;
    Ref<GameObject> testObj;
    Ref<GameObject> myTarget;
    TemplateRef bloodPart;
    Ref<GameObject> myHealth;
    TemplateRef hitPart;
    TemplateRef bloodPool;
    Ref<GameObject> partPos;
    Ref<GameObject> playerTrans;
    Ref<GameObject> hitPosition;
    std::vector<Ref<GameObject>> escapePos;

    void Update() override;

    // Animation events of the attack ("attack") and the finishing attack ("attackEnd").
    void AttackDamage();
    void AttackWin();
    void Lose();
    void HealthCorountine();
    // The health bar drains in steps of 0.05 and hides; started by the dinosaur's blow.
    Sequence HealthLow();

    static void Reflect(Fields<MonsterEnemy>& f);

private:
    void CountIn();
    void PickTarget(bool fixApproachNow);
    void ApproachStep();
    void BackOffStep();
    void EscapeStep();
    void ChaseStep();
    void DrawEscapeTarget();
    void TurnAlong(const Vec3& direction);
    void SetRun(bool run);
    size_t LaidCubeCount() const;

    Sequence ExampleCoroutine();
    Sequence ExampleCoroutine02();
    Sequence SetOut(double delay);
    Sequence AttackWaitCoroutine();
    Sequence WaitAttacking();

    bool coroutineAttack = false;
    bool once = false;
    bool once01 = false;
    bool once02 = false;
    bool onceChecking = false;
    Ref<BackCube> backCube;
};

}  // namespace dt
