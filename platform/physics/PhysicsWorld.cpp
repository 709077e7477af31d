/*
 * Runs Bullet for the engine's colliders and rigid bodies. Joining and shape changes are queued on
 * the proxies, while leaving takes objects out at once. Sync turns the queues and any moved
 * transforms into Bullet objects, before each step and each ray cast that needs it. FixedStep then
 * steps Bullet once, writes dynamic poses back to the transforms, and collects and reports
 * contacts. A collider in play is a static object of its own, a part of its body's shape, or a
 * trigger that follows its body.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/bullet/BodyProxy.h"
#include "platform/physics/bullet/ColliderProxy.h"
#include "platform/physics/bullet/ContactTracker.h"
#include "platform/physics/bullet/PolyhedronPlaneAlgorithm.h"

#include <algorithm>
#include <cmath>

namespace dt {

namespace {
const SystemRegistration kRegistration(10, [](Engine& e) -> std::unique_ptr<EngineSystem> {
    return std::make_unique<PhysicsWorld>(e);
});

// Floor for a dynamic body's mass, because Bullet takes a mass of 0 to mean static.
constexpr float kMinMass = 1e-4f;
constexpr float kLongestRay = 1e5f;
constexpr float kRayOvershoot = 0.01f;
constexpr float kTinyScale = 1e-6f;

// Bullet damps v by (1 − d)^dt each step; drag slows v by 1 / (1 + drag·dt).
float Damping(float drag) {
    if (drag <= 0.0f) return 0.0f;
    float step = Time::fixedDeltaTime();
    // With drag 1 and a step of 0.02, 1.02^-50 is about 0.37, so d is about 0.63; Bullet's (1 -
    // d)^0.02 then gives 0.98, which is 1 / 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * step, -1.0f / step), 0.0f, 1.0f);
}

GameObject& OwnerOf(const btCollisionObject& o) {
    // The user index tells which proxy type the user pointer holds; it must be checked before the
    // cast.
    if (o.getUserIndex() == kBodyObject) return static_cast<const BodyProxy*>(o.getUserPointer())->rb.gameObject();
    return static_cast<const ColliderProxy*>(o.getUserPointer())->collider.gameObject();
}

bool Related(const Transform& a, const Transform& b) { return a.IsChildOf(b) || b.IsChildOf(a); }

// Bullet only looks at pairs that could report or push: a trigger and
// anything with a rigid body, or two solids of which one is dynamic, on
// layers that meet. An object never touches its own children: a collider on
// a child of a moving body goes along with it.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // The traits of both sides are pooled. A static trigger and a kinematic solid give
        // kHasTrigger and kHasBody, so the pair is wanted; a static floor and a kinematic solid
        // give only kHasBody, so it is not.
        int traits = a->getUserIndex2() | b->getUserIndex2();
        bool wanted = (traits & kHasTrigger) ? (traits & kHasBody) : (traits & kDynamic);
        if (!wanted) return false;
        const GameObject& oa = OwnerOf(*a);
        const GameObject& ob = OwnerOf(*b);
        // The matrix is kept symmetric, so one row answers for either order of the pair.
        if ((ignored[oa.layer()] >> ob.layer()) & 1u) return false;
        return !Related(oa.transform(), ob.transform());
    }
    uint32_t ignored[32] = {};  // bit b of row a: layers a and b pass through each other
};

// Wakes the dynamic bodies in a box, but not those of the object that moved
// (or its parents and children, which it never touches).
struct WakeCallback : btBroadphaseAabbCallback {
    explicit WakeCallback(const Transform& mover) : moved(mover) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* body = btRigidBody::upcast(o);
        if (body && !body->isStaticOrKinematicObject() && !Related(OwnerOf(*o).transform(), moved)) body->activate(true);
        return true;
    }
    const Transform& moved;
};

// Removes the item at index; the last item takes its place.
template <class T, class IndexOf>
void SwapRemove(std::vector<T*>& list, int& index, IndexOf indexOf) {
    // Constant time, but it does not keep the order: taking index 1 from [a, b, c] leaves [a, c],
    // with c's index now 1. index is the removed item's own field, so it is reset last, which also
    // works when that item is the last one.
    T* last = list.back();
    list[static_cast<size_t>(index)] = last;
    indexOf(*last) = index;
    list.pop_back();
    index = -1;
}
}  // namespace

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    void Sync();
    void BuildStatic(ColliderProxy& p);
    void MoveStatic(ColliderProxy& p, uint64_t version);
    void BuildBody(BodyProxy& p);
    void ApplyMotion(BodyProxy& p);
    void PlaceBody(BodyProxy& p, uint64_t version);
    void TakeOut(btCollisionObject& o);
    void TakeOut(BodyProxy& p);  // with its followers
    void Follow(BodyProxy& p);
    void WakeAround(const btCollisionObject& o);
    void WakeIn(const btCollisionObject& o, const btVector3& min, const btVector3& max);
    void WriteBack();
    void RefilterPairs();
    void Queue(ColliderProxy& p);
    void Queue(BodyProxy& p);
    void Unqueue(ColliderProxy& p);
    void Unqueue(BodyProxy& p);
    void Attach(Collider& c, BodyProxy& body);
    btTransform BodyPose(const BodyProxy& p) const;
    static void PreTick(btDynamicsWorld* world, btScalar step);

    // The world holds pointers to the Bullet parts declared above it, so they must be built before
    // it and outlive it. Keep this order.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    PolyhedronPlaneAlgorithm::CreateFunc onPlane, planeFirst;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    ContactTracker contacts;

    // The order in these two lists means nothing, as removal swaps; each proxy's listIndex is its
    // place here.
    std::vector<Collider*> colliders;
    std::vector<RigidBody*> bodies;
    // Raw pointers, each listed once: the proxy's queued flag is set exactly while it is in here.
    std::vector<Collider*> queuedColliders;
    std::vector<RigidBody*> queuedBodies;
    Vec3 gravity = Physics::kEarthGravity;
    uint64_t syncedVersion = 0;  // Transform::latestVersion() when Sync last looked at every transform
};

PhysicsWorld::Impl::Impl() {
    // Boxes and hulls land flat on the ground from the first touch. Between
    // two solids Bullet's extra points would cost a distance search each,
    // every step: most of a burst of pieces' time.
    PolyhedronPlaneAlgorithm::Register(dispatcher, onPlane, planeFirst);
    world.setGravity(btVector3(0, 0, 0));  // each body gets its own, so that it can switch it off
    world.setForceUpdateAllAabbs(false);   // sleeping and static objects keep their boxes
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // The last argument asks for the call before the step instead of after it; this comes back in
    // PreTick as the world's user info.
    world.setInternalTickCallback(&Impl::PreTick, this, true);
    colliders.reserve(1024);
    bodies.reserve(1024);
    queuedColliders.reserve(256);
    queuedBodies.reserve(256);
}

// Components may outlive the world, so their proxies are unhooked. With world null, a collider's
// later OnDisable or destructor leaves this world alone.
PhysicsWorld::Impl::~Impl() {
    for (Collider* c : colliders) {
        ColliderProxy& p = *c->proxy();
        // Covers static colliders and trigger followers; parts of a body have no object of their
        // own in the world and go with the body below.
        if (p.inWorld) world.removeCollisionObject(p.object.get());
        p.inWorld = p.queued = false;
        p.world = nullptr;
        p.body = nullptr;
    }
    for (RigidBody* rb : bodies) {
        BodyProxy& p = *rb->proxy();
        if (p.inWorld) world.removeRigidBody(p.body.get());
        p.inWorld = p.queued = false;
        p.world = nullptr;
        p.colliders.clear();
        p.parts.clear();
        p.followers.clear();
    }
}

// ---- what game code changed -----------------------------------------------------

void PhysicsWorld::Impl::Sync() {
    // Ray casts sync too, many times a step: with nothing queued and no
    // transform moved since the last sync, there is nothing to look at.
    if (queuedColliders.empty() && queuedBodies.empty() && Transform::latestVersion() == syncedVersion) return;
    for (Collider* c : queuedColliders) {
        ColliderProxy& p = *c->proxy();
        p.queued = false;
        // A collider with a body is built by BuildBody, together with the body's other colliders.
        if (!p.body) BuildStatic(p);
    }
    queuedColliders.clear();
    for (RigidBody* rb : queuedBodies) {
        rb->proxy()->queued = false;
        BuildBody(*rb->proxy());
    }
    queuedBodies.clear();

    // Transforms moved by game code (or by a parent).
    for (Collider* c : colliders) {
        ColliderProxy& p = *c->proxy();
        if (p.body) continue;
        uint64_t version = c->transform().version();
        if (version == p.seenVersion) continue;
        // Scale is built into the shape, so a new scale needs a rebuild, while a plain move only
        // needs a new pose.
        if (c->transform().lossyScale() != p.scale)
            BuildStatic(p);
        else if (p.inWorld)
            MoveStatic(p, version);
        else
            p.seenVersion = version;
    }
    for (RigidBody* rb : bodies) {
        BodyProxy& p = *rb->proxy();
        uint64_t version = rb->transform().version();
        if (!p.inWorld || version == p.seenVersion) continue;
        if (rb->transform().lossyScale() != p.scale)
            BuildBody(p);
        else
            PlaceBody(p, version);
    }
    syncedVersion = Transform::latestVersion();
}

void PhysicsWorld::Impl::BuildStatic(ColliderProxy& p) {
    // Taken out before Build replaces the shape, because TakeOut still reads the old shape's box
    // to wake what lay on it.
    if (p.inWorld) TakeOut(*p.object);
    p.inWorld = false;
    const Transform& t = p.collider.transform();
    p.Build(t.lossyScale());
    p.seenVersion = t.version();
    // Without a shape the collider stays out. Its version is noted already, so it is not tried
    // again until it is queued or its scale changes.
    if (!p.shape) return;
    btCollisionObject& o = p.OwnObject(btCollisionObject::CF_STATIC_OBJECT, 0);
    world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    o.setActivationState(ISLAND_SLEEPING);  // a static object keeps nothing awake
    p.inWorld = true;
    WakeAround(o);
}

void PhysicsWorld::Impl::MoveStatic(ColliderProxy& p, uint64_t version) {
    btCollisionObject& o = *p.object;
    btVector3 min, max;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
    // Bodies at the old place may lose their support, so they are woken before the transform is
    // overwritten; WakeAround below does the same for the new place.
    WakeIn(o, min, max);
    o.setWorldTransform(p.WorldFrame());
    o.setInterpolationWorldTransform(o.getWorldTransform());
    // A step does not refresh the boxes of sleeping objects here, and static ones are kept asleep,
    // so the box must be updated by hand.
    world.updateSingleAabb(&o);
    WakeAround(o);
    p.seenVersion = version;
}

btTransform PhysicsWorld::Impl::BodyPose(const BodyProxy& p) const {
    btTransform pose = ObjectPose(p.rb.transform());
    // Bullet puts a body's origin at its centre of mass. For a pose at (5, 0, 0) turned 90 degrees
    // about z, a centre of (0, 1, 0) lands at (4, 0, 0).
    pose.setOrigin(pose * ToBt(p.centreOfMass));
    return pose;
}

void PhysicsWorld::Impl::BuildBody(BodyProxy& p) {
    RigidBody& rb = p.rb;
    // Read before TakeOut clears it, as the choice to keep the velocity below depends on it.
    bool wasInWorld = p.inWorld;
    TakeOut(p);

    // The shape: the solid colliders around their common centre of mass (or
    // the triggers, when it has only triggers). Triggers beside solid
    // colliders follow the body as objects of their own, so that they push nothing.
    p.scale = rb.transform().lossyScale();
    // Needs a pass of its own: whether a trigger becomes a part or a follower is known only once
    // every collider has been looked at.
    bool anySolid = false;
    for (Collider* c : p.colliders) {
        ColliderProxy& cp = *c->proxy();
        // Only colliders whose settings or scale changed are built again; the rest lend the shape
        // they have.
        if (cp.shapeDirty || cp.scale != p.scale) cp.Build(p.scale);
        anySolid = anySolid || (cp.shape && !cp.builtTrigger);
    }
    p.parts.clear();
    float volume = 0.0f;
    Vec3 weighted(0.0f), sum(0.0f);
    for (Collider* c : p.colliders) {
        ColliderProxy& cp = *c->proxy();
        if (!cp.shape) continue;
        if (anySolid && cp.builtTrigger) {
            p.followers.push_back(c);
            continue;
        }
        p.parts.push_back(c);
        volume += cp.volume;
        weighted += cp.localCentre * cp.volume;
        sum += cp.localCentre;
    }
    // Weighted by volume: volumes 1 and 3 centred at x = 0 and x = 4 give x = 3. Without any
    // volume the plain average serves, and without parts the object's origin.
    p.centreOfMass = p.parts.empty() ? Vec3(0.0f)
                     : volume > 0.0f  ? weighted / volume
                                      : sum / static_cast<float>(p.parts.size());
    // The body is out of the world, so nothing reads the old compound between its release here and
    // setCollisionShape below.
    p.compound.reset();
    btCollisionShape* shape = &p.empty;
    bool trigger = !anySolid && !p.parts.empty();
    if (p.parts.size() == 1) {
        shape = p.parts[0]->proxy()->shape.get();  // its own centre is the centre of mass
    } else if (p.parts.size() > 1) {
        // The false leaves out Bullet's tree over the children.
        p.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(p.parts.size()));
        for (Collider* c : p.parts) {
            btTransform child = btTransform::getIdentity();
            // Each part's shape is centred on its own localCentre, so it is shifted to sit
            // relative to the common centre, which is the body's origin.
            child.setOrigin(ToBt(c->proxy()->localCentre - p.centreOfMass));
            p.compound->addChildShape(child, c->proxy()->shape.get());
        }
        shape = p.compound.get();
    }

    bool keepsMotion = wasInWorld && !p.builtKinematic;  // a body that was moving goes on moving
    p.builtKinematic = rb.isKinematic();
    btRigidBody& b = *p.body;
    b.setCollisionShape(shape);
    // Comes after the shape and builtKinematic are set, since mass and inertia are worked out from
    // them, and before the flags are read, since setMassProps changes Bullet's static flag.
    ApplyMotion(p);
    int flags = b.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (p.builtKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.setCollisionFlags(flags);
    int traits = kHasBody | (p.builtKinematic ? 0 : kDynamic);
    // The trigger bit is added for the body only; traits goes on to the followers, which share the
    // body's kinematic or dynamic state.
    b.setUserIndex2(traits | (trigger ? kHasTrigger : 0));

    btTransform pose = BodyPose(p);
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    if (!keepsMotion || p.builtKinematic) {
        // What game code set while the body was away, or rest.
        b.setLinearVelocity(p.builtKinematic ? btVector3(0, 0, 0) : ToBt(p.velocity));
        b.setAngularVelocity(p.builtKinematic ? btVector3(0, 0, 0) : ToBt(p.angularVelocity));
    }
    // Cleared in either case, so that a later rebuild does not bring back an old velocity.
    p.velocity = p.angularVelocity = Vec3(0.0f);
    b.setInterpolationLinearVelocity(b.getLinearVelocity());
    b.setInterpolationAngularVelocity(b.getAngularVelocity());

    world.addRigidBody(&b, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Bullet derives a kinematic body's velocity only while it is awake, so it may not fall
    // asleep. The state is forced because setActivationState cannot leave DISABLE_DEACTIVATION,
    // which a formerly kinematic body still has.
    b.forceActivationState(p.builtKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b.setDeactivationTime(0.0f);
    for (Collider* c : p.followers) {
        ColliderProxy& cp = *c->proxy();
        btCollisionObject& o = cp.OwnObject(btCollisionObject::CF_KINEMATIC_OBJECT, traits);
        world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        o.forceActivationState(DISABLE_DEACTIVATION);  // it moves whenever its body does
        cp.inWorld = true;
    }
    p.inWorld = true;
    // WriteBack compares Bullet's pose with this one, so a body that has not moved since leaves
    // its transform alone.
    p.written = pose;
    p.seenVersion = rb.transform().version();
    WakeAround(b);
}

// Bullet does not carry the followers along. Their frames are worked out from the transforms, so
// call this only once the object's transform is up to date.
void PhysicsWorld::Impl::Follow(BodyProxy& p) {
    for (Collider* c : p.followers) {
        btCollisionObject& o = *c->proxy()->object;
        o.setWorldTransform(c->proxy()->WorldFrame());
        world.updateSingleAabb(&o);
    }
}

void PhysicsWorld::Impl::TakeOut(BodyProxy& p) {
    if (p.inWorld) TakeOut(*p.body);
    p.inWorld = false;
    // Followers are triggers and hold nothing up, so they are removed without waking their
    // surroundings.
    for (Collider* c : p.followers) {
        ColliderProxy& cp = *c->proxy();
        if (cp.inWorld) world.removeCollisionObject(cp.object.get());
        cp.inWorld = false;
    }
    p.followers.clear();
}

// Sends mass, damping, gravity and rotation settings to Bullet without a rebuild. It does not wake
// the body; callers do that where a sleeping one must react.
void PhysicsWorld::Impl::ApplyMotion(BodyProxy& p) {
    const RigidBody& rb = p.rb;
    btRigidBody& b = *p.body;
    float mass = p.builtKinematic ? 0.0f : std::max(rb.mass(), kMinMass);
    btVector3 inertia(0, 0, 0);
    // With no parts the inertia stays zero, which Bullet takes as a body that torque cannot turn.
    if (!p.builtKinematic && !p.parts.empty()) b.getCollisionShape()->calculateLocalInertia(mass, inertia);
    b.setMassProps(mass, inertia);
    b.updateInertiaTensor();
    b.setDamping(Damping(rb.drag()), Damping(rb.angularDrag()));
    b.setGravity(!p.builtKinematic && rb.useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    b.setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
    // The zero angular factor only stops new spin; spin the body already has must be cleared as
    // well.
    if (rb.freezeRotation()) b.setAngularVelocity(btVector3(0, 0, 0));
}

// A kinematic body moves there during the next step, with the speed that
// takes; a dynamic one is put there.
void PhysicsWorld::Impl::PlaceBody(BodyProxy& p, uint64_t version) {
    btRigidBody& b = *p.body;
    btTransform pose = BodyPose(p);
    b.setWorldTransform(pose);
    // Bullet takes a kinematic body's speed from the gap between its interpolation pose and its
    // new pose: 0.1 moved in a step of 0.02 is a speed of 5. A dynamic body gets both poses, so
    // that the jump adds no speed.
    if (!p.builtKinematic) {
        b.setInterpolationWorldTransform(pose);
        b.activate(true);
    }
    world.updateSingleAabb(&b);
    Follow(p);
    p.written = pose;
    p.seenVersion = version;
}

void PhysicsWorld::Impl::TakeOut(btCollisionObject& o) {
    btVector3 min, max;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
    if (btRigidBody* b = btRigidBody::upcast(&o))
        world.removeRigidBody(b);
    else
        world.removeCollisionObject(&o);
    // The object has left the broad phase by now, but WakeIn still asks for its owner, so its
    // proxy and game object must be alive.
    WakeIn(o, min, max);  // what rested on it falls
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
    btVector3 min, max;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), min, max);
    WakeIn(o, min, max);
}

// Goes by boxes, not exact shapes, so it may also wake a body that is near but not touching.
void PhysicsWorld::Impl::WakeIn(const btCollisionObject& o, const btVector3& min, const btVector3& max) {
    WakeCallback wake(OwnerOf(o).transform());
    broadphase.aabbTest(min, max, wake);
}

void PhysicsWorld::Impl::WriteBack() {
    for (RigidBody* rb : bodies) {
        BodyProxy& p = *rb->proxy();
        // A kinematic body is driven by its transform, so there is nothing to write back.
        if (!p.inWorld || p.builtKinematic) continue;
        // A body that fell asleep in this step still moved in it: one last write.
        bool resting = !p.body->isActive();
        if (resting && p.restWritten) continue;
        // Goes back to false once the body is active again, which allows one last write for its
        // next rest.
        p.restWritten = resting;
        if (p.body->getWorldTransform() == p.written) continue;
        Vec3 position;
        Quat rotation;
        p.ObjectPoseFromBody(position, rotation);
        rb->transform().SetPositionAndRotation(position, rotation);
        // After the transform is written, because the followers take their frames from it.
        Follow(p);
        p.written = p.body->getWorldTransform();
        // Marks this write as seen; otherwise the next Sync would take it for a move by game code
        // and place the body again.
        p.seenVersion = rb->transform().version();
    }
}

// Pairs are filtered when their boxes first overlap: after a change of the
// layer matrix every object looks for its pairs again, and what lost its
// support falls.
void PhysicsWorld::Impl::RefilterPairs() {
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    // Refreshing drops the object's broad phase entry along with its pairs and makes a new one, so
    // PairFilter is asked about each overlap again.
    for (int i = 0; i < objects.size(); ++i) world.refreshBroadphaseProxy(objects[i]);
    for (RigidBody* rb : bodies) {
        BodyProxy& p = *rb->proxy();
        if (p.inWorld && !p.builtKinematic) p.body->activate(true);
    }
}

void PhysicsWorld::Impl::PreTick(btDynamicsWorld* w, btScalar) {
    auto* impl = static_cast<Impl*>(w->getWorldUserInfo());
    for (RigidBody* rb : impl->bodies) {
        BodyProxy& p = *rb->proxy();
        // Saved before the solver runs, because after the step an impact has already changed the
        // velocity.
        p.stepVelocity = p.inWorld ? FromBt(p.body->getLinearVelocity()) : Vec3(0.0f);
    }
}

void PhysicsWorld::Impl::Queue(ColliderProxy& p) {
    if (p.queued) return;
    p.queued = true;
    queuedColliders.push_back(&p.collider);
}

void PhysicsWorld::Impl::Queue(BodyProxy& p) {
    if (p.queued) return;
    p.queued = true;
    queuedBodies.push_back(&p.rb);
}

// The queue holds raw pointers, so a component must pass through here before it leaves the world.
void PhysicsWorld::Impl::Unqueue(ColliderProxy& p) {
    if (!p.queued) return;
    p.queued = false;
    std::erase(queuedColliders, &p.collider);
}

void PhysicsWorld::Impl::Unqueue(BodyProxy& p) {
    if (!p.queued) return;
    p.queued = false;
    std::erase(queuedBodies, &p.rb);
}

void PhysicsWorld::Impl::Attach(Collider& c, BodyProxy& body) {
    c.proxy()->body = &body;
    // Keeps the list in sequence order whatever order colliders are enabled in: 3 joining 1 and 4
    // gives 1, 3, 4. Duplicates are not checked for, so the collider must not be in the list yet.
    auto at = std::upper_bound(body.colliders.begin(), body.colliders.end(), &c, [](Collider* a, Collider* b) {
        return a->sequenceNumber() < b->sequenceNumber();
    });
    body.colliders.insert(at, &c);
    Queue(body);
}

// ---- the engine's moments ------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine&) : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying impl_ needs the full Impl type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() { return Engine::HasCurrent() ? Engine::Current().GetSystem<PhysicsWorld>() : nullptr; }

void PhysicsWorld::FixedStep(float dt) {
    impl_->Sync();
    // With 0 substeps Bullet advances by exactly dt in one step, keeping no remainder and
    // interpolating nothing.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->WriteBack();
    // Poses are written back first, so that reports find the transforms where the step left them.
    // Collecting is finished before Dispatch runs game code, which may remove colliders.
    impl_->contacts.Collect(impl_->dispatcher);
    impl_->contacts.Dispatch();
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    impl_->gravity = gravity;
    for (RigidBody* rb : impl_->bodies) {
        BodyProxy& p = *rb->proxy();
        // A dynamic body that is out of the world picks up the new gravity in BuildBody.
        if (!p.inWorld || p.builtKinematic) continue;
        impl_->ApplyMotion(p);
        // A sleeping body would otherwise stay put under the new gravity.
        p.body->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    // The toggles below are right only when the value really changes; this also spares a needless
    // refiltering of every object.
    if (GetIgnoreLayerCollision(layer1, layer2) == ignore) return;
    uint32_t* rows = impl_->filter.ignored;
    rows[layer1] ^= 1u << layer2;
    // Layers 3 and 5 toggle bit 5 of row 3 and bit 3 of row 5. For a layer paired with itself both
    // are the same bit, and a second toggle would undo the first.
    if (layer1 != layer2) rows[layer2] ^= 1u << layer1;
    impl_->RefilterPairs();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return (impl_->filter.ignored[layer1] >> layer2) & 1u;
}

int PhysicsWorld::BodyCount() const { return static_cast<int>(impl_->bodies.size()); }

int PhysicsWorld::AwakeBodyCount() const {
    int awake = 0;
    for (RigidBody* rb : impl_->bodies) {
        const BodyProxy& p = *rb->proxy();
        if (p.inWorld && !p.builtKinematic && p.body->isActive()) ++awake;
    }
    return awake;
}

// ---- ray casts --------------------------------------------------------------------------

namespace {
struct RayCallback : btBroadphaseRayCallback {
    RayCallback(const Vec3& from, const Vec3& unitDirection, float length, int mask)
        : origin(from), direction(unitDirection), best(length), layers(static_cast<uint32_t>(mask)) {
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to an axis gets a huge inverse instead of a division by zero.
            m_rayDirectionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // The direction has length 1, so the ray parameter is a distance.
        m_lambda_max = length + kRayOvershoot;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kBodyObject) {
            // A body is one object to Bullet, so its parts are tested one by one to find which
            // collider was hit.
            for (Collider* c : static_cast<const BodyProxy*>(o->getUserPointer())->parts) Test(*c);
        } else {
            Test(static_cast<const ColliderProxy*>(o->getUserPointer())->collider);
        }
        return true;
    }

    // The ray in the object's unscaled space keeps its parameter, so the
    // distance found there is the distance in the world.
    void Test(Collider& c) {
        if (!((layers >> c.gameObject().layer()) & 1u)) return;
        const Transform& t = c.transform();
        Vec3 scale = t.lossyScale();
        if (std::abs(scale.x) < kTinyScale || std::abs(scale.y) < kTinyScale || std::abs(scale.z) < kTinyScale) return;
        Quat rotation = t.rotation();
        Quat inverse = glm::conjugate(rotation);
        Vec3 localOrigin = (inverse * (origin - t.position())) / scale;
        // Must not be normalized. At scale 2, a ray from x = -5 along +x becomes origin -2.5 and
        // direction 0.5; a face at local -0.5 is met at 4, which is also the world distance to the
        // face at -1.
        Vec3 localDirection = (inverse * direction) / scale;
        float at;
        Vec3 localNormal;
        if (!c.proxy()->solid.Raycast(localOrigin, localDirection, best, at, localNormal)) return;
        // At equal distance the lower sequence number wins, so the result does not depend on the
        // order in which the broad phase offers objects.
        if (hit && at == best && hit->sequenceNumber() < c.sequenceNumber()) return;
        best = at;
        hit = &c;
        // Normals scale by the inverse: at scale (2, 1, 1) a local normal along (1, 1, 0) turns to
        // (0.5, 1, 0) before it is normalized.
        normal = glm::normalize(rotation * (localNormal / scale));
    }

    Vec3 origin, direction;
    float best;
    uint32_t layers;
    Collider* hit = nullptr;
    Vec3 normal{0.0f};
};
}  // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit) {
    float length = glm::length(direction);
    // The negated tests also refuse NaN, along with a zero direction and a negative distance.
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return false;
    impl_->Sync();
    Vec3 unit = direction / length;
    // An infinite reach has to be cut: infinity times a zero component of unit would make the end
    // point NaN.
    float reach = std::min(maxDistance, kLongestRay);
    RayCallback ray(origin, unit, reach, layerMask);
    // A little further for the broad phase, so that a box ending right at the reach is tested.
    impl_->broadphase.rayTest(ToBt(origin), ToBt(origin + unit * (reach + kRayOvershoot)), ray);
    // On a miss the caller's hit is left as it was.
    if (!ray.hit) return false;
    hit.point = origin + unit * ray.best;
    hit.normal = ray.normal;
    hit.distance = ray.best;
    hit.collider = ray.hit;
    hit.gameObject = &ray.hit->gameObject();
    hit.body = ray.hit->body();
    return true;
}

// ---- components joining and leaving ---------------------------------------------------

void PhysicsWorld::Add(Collider& c) {
    ColliderProxy& p = *c.proxy();
    p.world = this;
    p.listIndex = static_cast<int>(impl_->colliders.size());
    impl_->colliders.push_back(&c);
    // Settings may have been written while it was away; a hull prepared ahead is what it is built from.
    p.shapeDirty = !p.BuiltFromPreparedHull();
    RigidBody* rb = c.shape() == Collider::Shape::Plane ? nullptr : c.gameObject().GetComponent<RigidBody>();
    // If the body has not joined yet, the collider starts out as static; Add(RigidBody&) takes it
    // over later.
    if (rb && rb->proxy()->world == this)
        impl_->Attach(c, *rb->proxy());
    else
        impl_->Queue(p);
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderProxy& p = *c.proxy();
    ++p.generation;
    impl_->contacts.Forget(c);
    impl_->Unqueue(p);
    if (BodyProxy* body = p.body) {
        std::erase(body->colliders, &c);
        // The body's shape may hold this collider's: out until it is rebuilt.
        impl_->TakeOut(*body);
        // The remaining colliders are out of play with the body until the next Sync rebuilds it
        // without this one.
        impl_->Queue(*body);
        p.body = nullptr;
    } else if (p.inWorld) {
        impl_->TakeOut(*p.object);
        p.inWorld = false;
    }
    SwapRemove(impl_->colliders, p.listIndex, [](Collider& x) -> int& { return x.proxy()->listIndex; });
    p.world = nullptr;
}

void PhysicsWorld::Changed(Collider& c) {
    ColliderProxy& p = *c.proxy();
    // Only marks and queues, so several changes before the next Sync cost one rebuild.
    p.shapeDirty = true;
    if (p.body)
        impl_->Queue(*p.body);
    else
        impl_->Queue(p);
}

void PhysicsWorld::Add(RigidBody& rb) {
    BodyProxy& p = *rb.proxy();
    p.world = this;
    p.listIndex = static_cast<int>(impl_->bodies.size());
    impl_->bodies.push_back(&rb);
    p.colliders.clear();
    // Colliders already there stop being static and join the body.
    for (const auto& component : rb.gameObject().components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        // A disabled collider has no world and is skipped; it attaches itself when it is enabled.
        if (!c || c->shape() == Collider::Shape::Plane || !c->proxy() || c->proxy()->world != this) continue;
        ColliderProxy& cp = *c->proxy();
        if (cp.inWorld) impl_->TakeOut(*cp.object);
        cp.inWorld = false;
        // From here BuildBody builds it, so a waiting static build is dropped.
        impl_->Unqueue(cp);
        ++cp.generation;
        impl_->contacts.Forget(*c);
        impl_->Attach(*c, p);
    }
    // Attach has queued the body already if it found a collider; this call is for a body without
    // any.
    impl_->Queue(p);
}

void PhysicsWorld::Remove(RigidBody& rb) {
    BodyProxy& p = *rb.proxy();
    impl_->Unqueue(p);
    // Done while the followers are still listed, so that their objects leave the world before the
    // colliders are queued as static ones.
    impl_->TakeOut(p);
    // Its colliders stay, as static ones.
    for (Collider* c : p.colliders) {
        ColliderProxy& cp = *c->proxy();
        cp.body = nullptr;
        ++cp.generation;
        impl_->contacts.Forget(*c);
        impl_->Queue(cp);
    }
    p.colliders.clear();
    p.parts.clear();
    SwapRemove(impl_->bodies, p.listIndex, [](RigidBody& x) -> int& { return x.proxy()->listIndex; });
    p.world = nullptr;
}

void PhysicsWorld::Changed(RigidBody& rb, bool rebuild) {
    BodyProxy& p = *rb.proxy();
    // A body that is out or already queued gets its settings from the coming BuildBody; otherwise
    // they can be applied at once.
    if (rebuild || !p.inWorld || p.queued) {
        impl_->Queue(p);
    } else {
        impl_->ApplyMotion(p);
        if (!p.builtKinematic) p.body->activate(true);
    }
}

void PhysicsWorld::Prepare(RigidBody& rb) {
    BodyProxy& p = *rb.proxy();
    if (!p.queued) return;
    // Builds a waiting body now instead of at the next Sync, and takes it off the queue so that
    // Sync does not build it twice.
    impl_->Unqueue(p);
    impl_->BuildBody(p);
}

}  // namespace dt
