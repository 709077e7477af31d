// One pooled ice cube through its whole life: resting in the pool, carried
// on the character's back (hidden until the flying cube that stands for it
// lands), flying to its wall slot, where it grows to brick size, standing in
// the wall, and knocked out of it, after which it returns to the pool.
// Every change of its physics and its look happens here.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/data/Reflect.h"

namespace dt {

class WallCube : public Component {
public:
    // Arriving: on the back already, hidden while the flying cube that stands
    // for it is on its way; Carried: shown on the back.
    enum class State { Pooled, Arriving, Carried, ToSlot, InWall, KnockedOut };

    float speed = 0.0f;  // of the flight to the slot, units per second

    bool FlyingToSlot() const { return state_ == State::ToSlot; }
    Ref<GameObject> slot() const { return slot_; }

    void Update() override;

    // Out of the pool onto holder, at localPosition, hidden.
    void Carry(Transform& holder, Vec3 localPosition);
    // The flying cube that stands for this one has landed.
    void Reveal();
    // Laid: it flies from where it is into slot, under parent.
    void SendToSlot(Ref<GameObject> slot, Transform* parent);
    // A starting cube: out of the pool, solid, straight to its slot.
    void PlaceInWall(Ref<GameObject> slot, Transform* parent);
    // Pushed out of the wall; back to the pool after a while, unless the
    // mountain is already cleared.
    void KnockOut(Vec3 push);

    static void Reflect(Fields<WallCube>& f);

private:
    Sequence ReturnToPool();

    State state_ = State::Pooled;
    bool laidByPlayer_ = false;  // its arrival in the slot is heard; the starting cubes are not
    Ref<GameObject> slot_;
};

}  // namespace dt
