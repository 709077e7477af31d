// Which pairs of colliders touch after each physics step, compared with the
// step before: the enter, stay and exit moments, called on every component of
// both objects. Trigger pairs stay every step; collision pairs skip their stay
// moments while both objects rest (asleep or static). Pairs are kept in the
// order of their colliders' creation, so the moments run in the same order on
// every run. Internal to the module.
#pragma once

#include "platform/core/Object.h"
#include "platform/physics/Collision.h"

#include <cstdint>
#include <vector>

class btDispatcher;

namespace dt {

class Collider;

class ContactTracker {
public:
    ContactTracker();

    // Reads the touching pairs from Bullet's contact manifolds.
    void Collect(btDispatcher& dispatcher);
    // Calls the moments for what began, lasted and ended since the last step.
    void Dispatch();
    // Ends a collider's contacts without calling anything.
    void Forget(const Collider& collider);

    size_t PairCount() const { return previous_.size(); }

private:
    enum class Moment : uint8_t { Enter, Stay, Exit };
    struct Pair {
        Collider* lo;  // the older collider
        Collider* hi;
        Ref<Collider> loRef, hiRef;
        uint64_t keyLo, keyHi;
        uint32_t genLo, genHi;
        bool trigger;
        bool asleep;            // a collision between two resting objects: no stay moments
        uint32_t first, count;  // contact points, seen from lo
        Vec3 velocityLo, velocityHi;
        int Compare(const Pair& o) const;  // by colliders and kind
    };
    struct Event {
        Moment moment;
        Pair pair;
    };

    bool Live(const Pair& p) const;
    // Calls the moment on every component of one side; false once the pair is void.
    bool Deliver(Moment moment, const Pair& p, bool toLo);

    std::vector<Pair> runs_, current_, previous_;
    std::vector<ContactPoint> raw_, points_, flipped_;
    std::vector<Event> events_;
};

}  // namespace dt
