/*
 * Turns Bullet's contact manifolds into calls on components. Collect gathers points into runs, one
 * run per stretch of points between the same two colliders, then sorts and merges the runs into
 * current_. Dispatch walks current_ against previous_ in step, which works only while both are
 * sorted by Pair::Compare, and delivers the differences. Each step needs one Collect and then one
 * Dispatch, because Dispatch swaps the two lists and reads contact points through offsets that
 * Collect wrote.
 */
#include "platform/physics/bullet/ContactTracker.h"

#include "platform/core/GameObject.h"
#include "platform/physics/bullet/BodyProxy.h"
#include "platform/physics/bullet/ColliderProxy.h"

#include <algorithm>

namespace dt {

namespace {
constexpr size_t kReserve = 4096;

// The user index tells which type the user pointer holds, so it must be tested before the cast.
// The child index matters only for bodies.
Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
    if (object->getUserIndex() == kBodyObject)
        return static_cast<const BodyProxy*>(object->getUserPointer())->ColliderAt(childIndex);
    return &static_cast<const ColliderProxy*>(object->getUserPointer())->collider;
}

Vec3 StepVelocity(const ColliderProxy& c) { return c.body ? c.body->stepVelocity : Vec3(0.0f); }

// A trigger pair reports when either has a rigid body; a collision pair when
// neither is a trigger and either has a rigid body that is not kinematic.
bool Reports(const ColliderProxy& a, const ColliderProxy& b, bool trigger) {
    if (trigger) return a.body || b.body;
    return (a.body && a.body->dynamic()) || (b.body && b.body->dynamic());
}
}  // namespace

ContactTracker::ContactTracker() {
    // clear() and swap() keep this capacity, so steps that fit in it reuse the same storage;
    // larger ones still grow.
    runs_.reserve(kReserve);
    current_.reserve(kReserve);
    previous_.reserve(kReserve);
    raw_.reserve(kReserve * 4);
    points_.reserve(kReserve * 4);
    flipped_.reserve(64);
    events_.reserve(kReserve);
}

// The kind is part of the identity: a pair that turns from collision to trigger gets an exit event
// for the one and an enter event for the other.
int ContactTracker::Pair::Compare(const Pair& o) const {
    if (keyLo != o.keyLo) return keyLo < o.keyLo ? -1 : 1;
    if (keyHi != o.keyHi) return keyHi < o.keyHi ? -1 : 1;
    if (trigger != o.trigger) return trigger < o.trigger ? -1 : 1;
    return 0;
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    runs_.clear();
    raw_.clear();
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet leaves the manifold of two resting objects as it was.
        bool asleep = !m->getBody0()->isActive() && !m->getBody1()->isActive();
        Pair* run = nullptr;
        bool swap = false;
        // Bullet gives -1 for a shape without children, so -2 makes the first point open a run.
        int index0 = -2, index1 = -2;
        for (int j = 0, points = m->getNumContacts(); j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.m_index0 != index0 || pt.m_index1 != index1) {  // a new pair of colliders (compound shapes)
                index0 = pt.m_index0;
                index1 = pt.m_index1;
                // Stays null when a check below rejects the pair, so its remaining points are
                // skipped without asking again.
                run = nullptr;
                Collider* a = ColliderOf(m->getBody0(), index0);
                Collider* b = ColliderOf(m->getBody1(), index1);
                if (!a || !b) continue;
                const ColliderProxy& pa = *a->proxy();
                const ColliderProxy& pb = *b->proxy();
                bool trigger = pa.builtTrigger || pb.builtTrigger;
                if (!Reports(pa, pb, trigger)) continue;
                // Ordering by sequence number gives a pair the same key whichever body Bullet puts
                // first.
                swap = b->sequenceNumber() < a->sequenceNumber();
                Collider* lo = swap ? b : a;
                Collider* hi = swap ? a : b;
                const ColliderProxy& plo = swap ? pb : pa;
                const ColliderProxy& phi = swap ? pa : pb;
                runs_.push_back({lo, hi, Ref<Collider>(lo), Ref<Collider>(hi), lo->sequenceNumber(),
                                 hi->sequenceNumber(), plo.generation, phi.generation, trigger, asleep && !trigger,
                                 static_cast<uint32_t>(raw_.size()), 0, StepVelocity(plo), StepVelocity(phi)});
                // Valid only until the next push_back, which may move the runs; every push is
                // followed by this line.
                run = &runs_.back();
            }
            // A trigger counts only what is inside; Bullet also keeps points a little apart.
            if (!run || (run->trigger && pt.getDistance() > 0.0f)) continue;
            // The run stays listed with a count of 0, since only triggers are erased for that.
            // Dropping it would send a false exit.
            if (run->asleep) continue;  // no collision moments while both rest: no points needed
            Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from body 1 towards body 0
            // The point lies halfway between both surfaces. Its normal ends up pointing from hi
            // towards lo in either body order.
            raw_.push_back({FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                            swap ? -normal : normal, pt.getDistance()});
            ++run->count;
        }
    }
    // A trigger pair with no point inside is not touching.
    std::erase_if(runs_, [](const Pair& r) { return r.trigger && r.count == 0; });
    // Collection order breaks ties, so that merged points keep Bullet's order.
    std::sort(runs_.begin(), runs_.end(), [](const Pair& x, const Pair& y) {
        int order = x.Compare(y);
        return order != 0 ? order < 0 : x.first < y.first;
    });
    current_.clear();
    points_.clear();
    for (const Pair& run : runs_) {
        if (!current_.empty() && current_.back().Compare(run) == 0) {
            // Equal runs are neighbours after the sort, so their points land side by side: runs of
            // 3 and 2 points become one pair with a count of 5.
            current_.back().count += run.count;
            current_.back().asleep = current_.back().asleep && run.asleep;
        } else {
            current_.push_back(run);
            // From here on first is an offset into points_, no longer into raw_.
            current_.back().first = static_cast<uint32_t>(points_.size());
        }
        points_.insert(points_.end(), raw_.begin() + run.first, raw_.begin() + run.first + run.count);
    }
}

void ContactTracker::Dispatch() {
    events_.clear();
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        // A list that has run out counts as the greater one. With keys 1, 2 before and 2, 3 now, 1
        // exits, 2 stays and 3 enters.
        int order = i == previous_.size() ? 1 : j == current_.size() ? -1 : previous_[i].Compare(current_[j]);
        if (order < 0) {
            events_.push_back({Moment::Exit, previous_[i++]});
            // The old offset belongs to points that Collect has since replaced, so an exit carries
            // no contacts.
            events_.back().pair.first = events_.back().pair.count = 0;
        } else if (order > 0) {
            events_.push_back({Moment::Enter, current_[j++]});
        } else {
            if (!current_[j].asleep) events_.push_back({Moment::Stay, current_[j]});
            ++i;
            ++j;
        }
    }
    // Swapped before any call, so that a Forget made during a moment edits the list the next step
    // compares. The loop below runs on copies in events_.
    previous_.swap(current_);

    for (const Event& e : events_) {
        // The references are tested first because Live follows the plain pointers.
        if (!e.pair.loRef || !e.pair.hiRef || !Live(e.pair)) continue;
        if (Deliver(e.moment, e.pair, true)) Deliver(e.moment, e.pair, false);
    }
}

// Erasing keeps the order that Dispatch needs. If the collider is found touching again, that
// counts as a new enter.
void ContactTracker::Forget(const Collider& collider) {
    std::erase_if(previous_, [&](const Pair& p) { return p.lo == &collider || p.hi == &collider; });
}

// Both still in the world as they were when the pair was seen (the objects
// themselves live at least until the end of the frame).
bool ContactTracker::Live(const Pair& p) const {
    const ColliderProxy& lo = *p.lo->proxy();
    const ColliderProxy& hi = *p.hi->proxy();
    return lo.generation == p.genLo && hi.generation == p.genHi && lo.world && hi.world;
}

bool ContactTracker::Deliver(Moment moment, const Pair& p, bool toLo) {
    Collider& self = toLo ? *p.lo : *p.hi;
    Collider& other = toLo ? *p.hi : *p.lo;
    GameObject& receiver = self.gameObject();

    std::span<const ContactPoint> contacts(points_.data() + p.first, p.count);
    if (!toLo && !p.trigger) {
        // The normals are turned in a copy, as points_ stays in lo's view. The next delivery to a
        // hi side overwrites it.
        flipped_.assign(contacts.begin(), contacts.end());
        for (ContactPoint& c : flipped_) c.normal = -c.normal;
        contacts = flipped_;
    }
    const Vec3& selfVelocity = toLo ? p.velocityLo : p.velocityHi;
    const Vec3& otherVelocity = toLo ? p.velocityHi : p.velocityLo;
    // Velocity as the receiver sees it: with self at 2 and other at -1 along x, it is -3.
    Collision collision(other, other.body(), otherVelocity - selfVelocity, contacts);

    const auto& components = receiver.components();
    // A moment may change the component list, so the index and the size are checked afresh each
    // round.
    for (size_t k = 0; k < components.size(); ++k) {
        Component* c = components[k].get();
        if (!c->IsAlive()) continue;
        switch (moment) {
            case Moment::Enter: p.trigger ? c->OnTriggerEnter(other) : c->OnCollisionEnter(collision); break;
            case Moment::Stay: p.trigger ? c->OnTriggerStay(other) : c->OnCollisionStay(collision); break;
            case Moment::Exit: p.trigger ? c->OnTriggerExit(other) : c->OnCollisionExit(collision); break;
        }
        // A moment may take a collider out of the world; the remaining components and the other
        // side then hear nothing.
        if (!Live(p)) return false;
    }
    return true;
}

}  // namespace dt
