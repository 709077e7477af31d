// The HUD bar of how far the character has come from where it stood at the
// start towards a target: 0 at the start or farther away, 1 on the target.
// Without a target of its own it takes the one the level names
// (LevelOutcome::progressTarget). It moves only while the game is in play
// and keeps its value otherwise.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

namespace dt {

class Image;

class LevelProgressBar : public Component {
public:
    Ref<GameObject> player;  // the moving point
    Ref<GameObject> target;  // the end point
    Ref<Image> fill;

    // The share of the start distance covered, never below 0.
    float Progress() const;

    void Start() override;
    void Update() override;

    static void Reflect(Fields<LevelProgressBar>& f);

private:
    float totalDistance = 0.0f;
};

}  // namespace dt
