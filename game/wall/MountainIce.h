// The level's outcome record: the pieces of the mountain still to go, whether
// the dinosaur is saved or the level lost, and the objects of the rescue.
// Found through MyInstance; a new level is found anew after a reload.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class MonsterEnemy;
class MyMonster;

class MountainIce : public Component {
public:
    int AllCountIce = 0;
    int reducePlayerDamage = 0;
    bool killingTime = false;
    bool dinoSave = false;
    bool dinoFail = false;
    bool once = false;
    Ref<MyMonster> myMonster;
    Ref<GameObject> wallParent;
    Ref<GameObject> playerTemp;
    Ref<GameObject> colliderObject;
    Ref<GameObject> camera03;
    Ref<GameObject> camera04;
    Ref<GameObject> part01;
    Ref<GameObject> part02;
    std::vector<Ref<MonsterEnemy>> myMonsterEnemy;

    static MountainIce* MyInstance();

    // The level's start lowers the character's digging damage; every frame
    // after the wall has fallen, one enemy is chosen to kill the character.
    void Start() override;
    void Update() override;

    static void Reflect(Fields<MountainIce>& f);
    void Validate(DataProblems& problems) const;

private:
    static inline Ref<MountainIce> instance;
};

}  // namespace dt
