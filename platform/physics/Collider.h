// The solid shape of an object for the physics world. With a rigid body on
// the same object it moves with that body; without one it is static, though
// it still follows its transform when game code or a parent moves it. An
// object never touches its own parents or children. A moving child that
// must report contacts with static colliders, such as a probe, gets a
// kinematic RigidBody. A trigger is passed through and reports who is
// inside; a solid collider is bumped into.
//
// Contacts are reported after each physics step to every component of both
// objects, disabled ones too (so that a contact can switch a behaviour on):
// a trigger pair when at least one of the two has a rigid body (kinematic or
// not), a collision pair when neither is a trigger and at least one has a
// rigid body that is not kinematic. Trigger pairs report stay every step;
// collision pairs skip it while both rest. Disabling or removing a collider,
// or deactivating its object, ends its contacts without reports.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/data/Reflect.h"
#include "platform/math/Math.h"

#include <memory>

namespace dt {

class RigidBody;
struct ColliderProxy;

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's space.
    const Vec3& center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The rigid body on the same object that moves this collider, if any.
    RigidBody* body() const;

    enum class Shape { Box, ConvexHull, Plane };
    Shape shape() const { return shape_; }
    // The physics world's record of this collider.
    ColliderProxy* proxy() const { return proxy_.get(); }

protected:
    explicit Collider(Shape shape);
    // The fields every kind of collider shares, for each kind's Reflect.
    template <class T>
    static void ReflectCommon(Fields<T>& f) {
        f.Field("isTrigger", &Collider::isTrigger_).Field("center", &Collider::center_);
    }
    // Rebuilds the shape before the next step or query.
    void ShapeChanged();

private:
    void OnEnable() override;
    void OnDisable() override;

    Shape shape_;
    bool isTrigger_ = false;
    Vec3 center_{0.0f};
    std::unique_ptr<ColliderProxy> proxy_;
};

}  // namespace dt
