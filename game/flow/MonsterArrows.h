// The ride's pointers to the enemies the player cannot see: one arrow per
// living enemy that is off the screen, on the safe screen's edge where the
// line from the screen's centre towards the enemy crosses it, turned to point
// at it. An arrow goes while its enemy is on screen or dead, and all go when
// the last enemy is down. The arrows are copies of a model arrow (an
// inactive Image pointing right), made when the ride starts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class Canvas;

class MonsterArrows : public Component {
public:
    Ref<GameObject> arrow;
    float edgeInset = 80.0f;  // canvas units from the safe screen edge to an arrow's centre
    float topInset = 80.0f;   // the same at the top, where the HUD's bar and counters sit
    float aimHeight = 1.0f;   // the point of an enemy aimed at, above its position

    // The arrow of the enemy; null before the ride or for an object that is no enemy of the level.
    GameObject* ArrowFor(const GameObject& enemy) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(Fields<MonsterArrows>& f);

private:
    void OnRideStarted();
    void OnLastEnemyDown();
    void Place(GameObject& pointer, const GameObject& enemy) const;
    static void Show(GameObject& pointer, bool on);

    Canvas* canvas = nullptr;
    std::vector<Ref<GameObject>> arrows;  // one per enemy of the level, in the same order
    bool riding = false;
};

}  // namespace dt
