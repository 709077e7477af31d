/*
 * Keeps the settings every collider shares and passes changes on to the physics world it has
 * joined; enabling joins the current world, disabling or destruction leaves it.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/bullet/BodyProxy.h"
#include "platform/physics/bullet/ColliderProxy.h"

namespace dt {

Collider::Collider(Shape shape) : shape_(shape), proxy_(std::make_unique<ColliderProxy>(*this)) {}

Collider::~Collider() {
    // Remove clears proxy_->world, so a collider that was already disabled is not taken out a
    // second time.
    if (proxy_->world) proxy_->world->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetCenter(const Vec3& center) {
    if (center_ == center) return;
    center_ = center;
    ShapeChanged();
}

RigidBody* Collider::body() const { return proxy_->body ? &proxy_->body->rb : nullptr; }

void Collider::ShapeChanged() {
    proxy_->preparedHull.reset();
    // Outside a world there is nothing to queue: PhysicsWorld::Add decides anew whether the shape
    // must be built.
    if (proxy_->world) proxy_->world->Changed(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = PhysicsWorld::Current()) world->Add(*this);
}

void Collider::OnDisable() {
    if (proxy_->world) proxy_->world->Remove(*this);
}

}  // namespace dt
