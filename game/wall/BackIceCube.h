// The wall zone around the frozen dinosaur: a trigger volume with the wall's
// slots. The character lays its carried cubes into the free slots in order;
// enemies knock out the most recently laid cube first, which frees its slot
// again, so the wall fills and erodes like a stack. The HUD gauge shows how
// full it is.
//
// Slot rule: with n cubes laid, cube k stands in AllbackCubePositions[k] and
// backCubePositions is AllbackCubePositions[n] to the end, in order.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class BackIceCube : public Component {
public:
    std::vector<Ref<GameObject>> AllbackCubePositions;  // every slot, in laying order
    std::vector<Ref<GameObject>> backCubePositions;     // the free slots, next one first
    std::vector<Ref<GameObject>> backCubePositions02;   // the laid cubes, in laying order
    Ref<GameObject> tipArrow;
    bool tip = false;  // entering the zone hides tipArrow
    float force = 0.0f;  // the push that knocks a cube out
    int index = 0;
    int countCube = 0;  // cubes standing in the wall when the level starts

    void Start() override;

    // Places the starting cubes.
    void MoveCube();
    // Shows the wall's fill on the HUD gauge, as a bar and a percentage.
    void FillAmountBlock();
    // Knocks a claimed wall cube out of the wall.
    void DestroyCubeOne(GameObject* backCubeObject);

    static void Reflect(Fields<BackIceCube>& f);
    void Validate(DataProblems& problems) const;

private:
    bool once = false;
};

}  // namespace dt
