/*
 * Carries a rigid body's settings and turns game code's calls into Bullet calls on the proxy's
 * body. Enabling registers the body with the current physics world; disabling or destroying it
 * takes it out. Calls that push, wake or put the body to sleep first go through Ready(), which has
 * the world apply pending changes, so they act on an up-to-date body. While the body is out of the
 * world, velocities are kept in the proxy, but forces are dropped. Setters store the new value
 * first and then tell the world whether a rebuild is needed.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/GameObject.h"
#include "platform/data/Registry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BodyProxy.h"
#include "platform/physics/bullet/BulletMath.h"

namespace dt {

RigidBody::RigidBody() : proxy_(std::make_unique<BodyProxy>(*this)) {}

RigidBody::~RigidBody() {
    // Runs while proxy_ still exists, since Remove is handed this whole object; members are
    // destroyed only after this body ends.
    if (proxy_->world) proxy_->world->Remove(*this);
}

void RigidBody::Reflect(Fields<RigidBody>& f) {
    // Before the colliders, so that they join a body that is already there.
    f.Order(-1000)
        .Field("mass", &RigidBody::mass_)
        .Field("drag", &RigidBody::drag_)
        .Field("angularDrag", &RigidBody::angularDrag_)
        .Field("useGravity", &RigidBody::useGravity_)
        .Field("isKinematic", &RigidBody::isKinematic_)
        .Field("freezeRotation", &RigidBody::freezeRotation_);
}

void RigidBody::Validate(DataProblems& problems) const {
    // Written as a negated comparison so that NaN, which fails every comparison, is reported too.
    if (!(mass_ > 0.0f)) problems.push_back({"mass", "must be above 0"});
    if (!(drag_ >= 0.0f)) problems.push_back({"drag", "must not be negative"});
    if (!(angularDrag_ >= 0.0f)) problems.push_back({"angularDrag", "must not be negative"});
}

void RigidBody::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(*this);
}

void RigidBody::OnDisable() {
    if (proxy_->world) proxy_->world->Remove(*this);
    proxy_->velocity = proxy_->angularVelocity = Vec3(0.0f);  // a body that comes back starts at rest
}

BodyProxy* RigidBody::Ready() const {
    if (!proxy_->world) return nullptr;
    proxy_->world->Prepare(const_cast<RigidBody&>(*this));
    // Tested after Prepare, because being registered with a world does not yet mean that the
    // Bullet body is in it.
    return proxy_->inWorld ? proxy_.get() : nullptr;
}

void RigidBody::SettingsChanged(bool rebuild) {
    if (proxy_->world) proxy_->world->Changed(*this, rebuild);
}

// ---- motion ------------------------------------------------------------------------

Vec3 RigidBody::velocity() const {
    return proxy_->inWorld ? FromBt(proxy_->body->getLinearVelocity()) : proxy_->velocity;
}

void RigidBody::SetVelocity(const Vec3& velocity) {
    // Tests the setting, not builtKinematic, so a switch to kinematic counts here even before the
    // body is rebuilt.
    if (isKinematic_) return;
    if (BodyProxy* p = Ready()) {
        p->body->setLinearVelocity(ToBt(velocity));
        p->body->activate(true);
    } else {
        proxy_->velocity = velocity;
    }
}

Vec3 RigidBody::angularVelocity() const {
    return proxy_->inWorld ? FromBt(proxy_->body->getAngularVelocity()) : proxy_->angularVelocity;
}

void RigidBody::SetAngularVelocity(const Vec3& angularVelocity) {
    if (isKinematic_ || freezeRotation_) return;
    if (BodyProxy* p = Ready()) {
        p->body->setAngularVelocity(ToBt(angularVelocity));
        p->body->activate(true);
    } else {
        proxy_->angularVelocity = angularVelocity;
    }
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    BodyProxy* p = Ready();
    // builtKinematic is read after Ready(), when a pending change of kind has been applied.
    if (!p || p->builtKinematic) return;
    btRigidBody& b = *p->body;
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(ToBt(force)); break;
        // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on a 2 kg body becomes a
        // force of 6 N.
        case ForceMode::Acceleration: b.applyCentralForce(ToBt(force * b.getMass())); break;
        case ForceMode::Impulse: b.applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBt(force)); break;
    }
    // Bullet does not move a sleeping body, so without this the push would have no effect until
    // something else woke it.
    b.activate(true);
}

void RigidBody::AddExplosionForce(float explosionForce, const Vec3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    Vec3 centre = worldCenterOfMass();
    float distance = glm::distance(centre, explosionPosition);
    if (explosionRadius > 0.0f && distance > explosionRadius) return;
    // Only the direction uses the lowered centre; range and falloff use the real distance. With a
    // body 3 m to the side and a modifier of 1, away is (3, 1, 0), yet the distance stays 3.
    Vec3 away = centre - (explosionPosition - math::kUp * upwardsModifier);
    float length = glm::length(away);
    // A body right at the apparent centre has no direction to normalize, so it is pushed straight
    // up instead of dividing by zero.
    Vec3 direction = length > 1e-6f ? away / length : math::kUp;
    // At distance 1 with radius 4 the push keeps 0.75 of its force; the range check above keeps
    // this from going negative.
    float falloff = explosionRadius > 0.0f ? 1.0f - distance / explosionRadius : 1.0f;
    AddForce(direction * (explosionForce * falloff), mode);
}

void RigidBody::MovePosition(const Vec3& position) { transform().SetPosition(position); }
void RigidBody::MoveRotation(const Quat& rotation) { transform().SetRotation(rotation); }

bool RigidBody::IsSleeping() const {
    return proxy_->inWorld && !proxy_->builtKinematic && proxy_->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::Sleep() {
    BodyProxy* p = Ready();
    if (!p || p->builtKinematic) return;
    p->body->setLinearVelocity(btVector3(0, 0, 0));
    p->body->setAngularVelocity(btVector3(0, 0, 0));
    p->body->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (BodyProxy* p = Ready()) p->body->activate(true);
}

Vec3 RigidBody::worldCenterOfMass() const {
    // Called for its effect alone: pending changes may move centreOfMass, which is read next.
    Ready();
    // centreOfMass already includes the object's scale, so only rotation and position are applied.
    return transform().position() + transform().rotation() * proxy_->centreOfMass;
}

// ---- settings ----------------------------------------------------------------------

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // Kinematic or dynamic is the body's kind, so this setter alone asks for a rebuild.
    SettingsChanged(true);
}

void RigidBody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    SettingsChanged(false);
}

void RigidBody::SetFreezeRotation(bool freeze) {
    if (freezeRotation_ == freeze) return;
    freezeRotation_ = freeze;
    SettingsChanged(false);
}

void RigidBody::SetMass(float mass) {
    if (mass_ == mass) return;
    mass_ = mass;
    SettingsChanged(false);
}

void RigidBody::SetDrag(float drag) {
    if (drag_ == drag) return;
    drag_ = drag;
    SettingsChanged(false);
}

void RigidBody::SetAngularDrag(float drag) {
    if (angularDrag_ == drag) return;
    angularDrag_ = drag;
    SettingsChanged(false);
}

DT_COMPONENT(RigidBody);

}  // namespace dt
