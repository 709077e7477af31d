// The wall zone around the frozen dinosaur: a trigger volume with the wall's
// slots. The character lays its carried cubes into the free slots in order;
// enemies claim the most recently laid cube first and knock it out, which
// frees its slot again, so the wall fills and erodes like a stack.
//
// Slot rule: with n cubes laid, cube k stands in slots[k] and the free slots
// are slots[n] to the end, in order. A claimed cube no longer counts as laid,
// but the fill shown on the HUD changes only when a cube is laid or knocked out.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/data/Reflect.h"

#include <vector>

namespace dt {

class WallZone : public Component {
public:
    // Raised when the wall's fill is to be shown anew; read Fill().
    static inline Event FillChanged;

    std::vector<Ref<GameObject>> slots;  // every slot, in laying order
    Ref<GameObject> tipArrow;
    bool hideTipArrowOnEntry = false;
    float knockOutForce = 0.0f;  // the push that knocks a cube out
    int startingCubes = 0;       // cubes standing in the wall when the level starts

    // The level's wall zone, or null while there is none.
    static WallZone* Current() { return current.Get(); }

    const std::vector<Ref<GameObject>>& laidCubes() const { return laid; }
    const std::vector<Ref<GameObject>>& freeSlots() const { return free; }
    size_t LaidCount() const { return laid.size(); }
    // Laid cubes over slots, 0 to 1.
    float Fill() const;

    void Awake() override;
    void Start() override;

    // Takes cube into the next free slot and shows the new fill; false when the wall is full.
    bool Lay(Ref<GameObject> cube);
    // Claims the most recently laid cube for an enemy's blow; its slot is the
    // next to fill. Null (and nothing changes) when no cube is laid.
    Ref<GameObject> ClaimTop();
    // Knocks a claimed cube out of the wall.
    void KnockOut(GameObject* cube);
    // The character walked in.
    void Entered();
    // Shows the fill again.
    void RaiseFillChanged() { FillChanged.Invoke(); }

    static void Reflect(Fields<WallZone>& f);
    void Validate(DataProblems& problems) const;

private:
    void PlaceStartingCubes();

    static inline Ref<WallZone> current;

    std::vector<Ref<GameObject>> free;  // the free slots, next one first
    std::vector<Ref<GameObject>> laid;  // the laid cubes, in laying order
};

}  // namespace dt
