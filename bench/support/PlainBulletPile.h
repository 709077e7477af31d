// The floor for the game's simulation: the dynamic bodies that a moment of
// the game keeps awake, taken out of it (their shapes, poses, speeds and
// masses) and put into a plain Bullet world with nothing but a ground plane,
// which steps them as Bullet does on its own. What the game spends beyond
// that is the cost of being a game.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/GroundPlane.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace dt::bench {

// Copies awake rigid bodies out of a game scene and replays them in a bare Bullet world. Take()
// reads the scene into plain records that hold no Bullet objects, Build() turns those records into
// shapes and rigid bodies over a ground plane, and Step() advances that world. Build() leaves the
// records untouched, so it can be called again to restart from the same moment. Step() needs a
// Build() before it, because the world does not exist until then. The shapes live in this class
// while the world's bodies only point at them, so the world has to go before the shapes.
class PlainBulletPile {
public:
    // One collider of a body. A box uses halfExtents and a hull uses points; centre places either
    // within the body.
    struct Part {
        bool box = true;
        Vec3 halfExtents{0.5f};     // a box's, scaled
        std::vector<Vec3> points;   // a hull's, scaled, around its centre
        Vec3 centre{0.0f};          // in the body's unrotated, scaled space
    };
    struct Body {
        std::vector<Part> parts;
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 velocity{0.0f}, angularVelocity{0.0f};
        float mass = 1.0f;
    };

    // The awake dynamic bodies of the scene and the height of its ground.
    void Take(const Scene& scene) {
        bodies_.clear();
        // Both counts are of colliders, not bodies: a body made of two boxes and a hull adds 2 and
        // 1.
        boxes_ = hulls_ = 0;
        for (const auto& object : scene.objects()) {
            if (!object->activeInHierarchy()) continue;
            // Looked for before the rigid body test, since the ground needs no RigidBody to count.
            // With several active planes, the last in scene order sets the height.
            if (auto* plane = object->GetComponent<GroundPlane>()) groundHeight_ = plane->transform().position().y;
            auto* rb = object->GetComponent<RigidBody>();
            if (!rb || !rb->enabled() || rb->isKinematic() || rb->IsSleeping()) continue;
            Body body;
            const Transform& t = rb->transform();
            const Vec3 scale = t.lossyScale();
            for (const auto& component : object->components()) {
                auto* collider = dynamic_cast<const Collider*>(component.get());
                if (!collider || !collider->enabled() || collider->isTrigger()) continue;
                Part part;
                // Bullet gets no scale of its own here, so the object's scale is worked into the
                // centre, the box size and the hull points.
                part.centre = collider->center() * scale;
                if (auto* box = dynamic_cast<const BoxCollider*>(collider)) {
                    // A mirrored (negative) scale would give negative extents, hence abs. A size
                    // of (1, 2, 1) at scale 2 gives half extents of (1, 2, 1).
                    part.halfExtents = glm::abs(box->size() * scale) * 0.5f;
                    ++boxes_;
                } else if (auto* hull = dynamic_cast<const ConvexHullCollider*>(collider)) {
                    part.box = false;
                    // Taking the centre off makes the points relative to it, as a box's corners
                    // are, so Build() can place both kinds of part the same way.
                    for (const Vec3& p : hull->points) part.points.push_back(p * scale - part.centre);
                    ++hulls_;
                } else {
                    continue;
                }
                body.parts.push_back(std::move(part));
            }
            // Reached when the colliders are all disabled, triggers or of another kind: there is
            // no shape to simulate, so the body is left out.
            if (body.parts.empty()) continue;
            body.position = t.position();
            body.rotation = t.rotation();
            body.velocity = rb->velocity();
            body.angularVelocity = rb->angularVelocity();
            body.mass = rb->mass();
            bodies_.push_back(std::move(body));
        }
    }

    int boxes() const { return boxes_; }
    int hulls() const { return hulls_; }
    int bodies() const { return static_cast<int>(bodies_.size()); }

    // A fresh world holding what was taken; Step() moves it on.
    void Build() {
        // The world goes first, as its bodies still point at the shapes that owned_ is about to
        // free.
        world_.reset();
        owned_.clear();
        world_ = std::make_unique<World>();
        auto ground = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), groundHeight_);
        // Mass 0 makes the ground static in Bullet, and the default Body gives it zero velocities.
        world_->Add(ground.get(), 0.0f, btTransform::getIdentity(), Body{});
        owned_.push_back(std::move(ground));
        for (const Body& b : bodies_) {
            btCollisionShape* shape = nullptr;
            // Only bodies of several parts pay for a compound; a single part is used as the body's
            // shape directly.
            auto compound = b.parts.size() > 1 ? std::make_unique<btCompoundShape>() : nullptr;
            for (const Part& part : b.parts) {
                std::unique_ptr<btCollisionShape> made;
                if (part.box) {
                    made = std::make_unique<btBoxShape>(btVector3(part.halfExtents.x, part.halfExtents.y, part.halfExtents.z));
                } else {
                    auto hull = std::make_unique<btConvexHullShape>();
                    // False puts off the bounding box update, which would otherwise run for every
                    // point; recalcLocalAabb() then does it once.
                    for (const Vec3& p : part.points) hull->addPoint(btVector3(p.x, p.y, p.z), false);
                    hull->recalcLocalAabb();
                    made = std::move(hull);
                }
                // A raw pointer stays good when made moves into owned_, since only the ownership
                // moves. After the loop it is the sole part, or is replaced by the compound.
                shape = made.get();
                if (compound) {
                    btTransform at = btTransform::getIdentity();
                    at.setOrigin(btVector3(part.centre.x, part.centre.y, part.centre.z));
                    compound->addChildShape(at, shape);
                }
                owned_.push_back(std::move(made));
            }
            if (compound) {
                shape = compound.get();
                owned_.push_back(std::move(compound));
            }
            // btQuaternion takes x, y, z, w, with w last.
            btTransform pose(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w),
                             btVector3(b.position.x, b.position.y, b.position.z));
            // Without a compound to hold the offset, the body's origin itself moves to the part's
            // centre. At (0, 5, 0), turned 90 degrees about z, a centre of (1, 0, 0) puts the
            // origin at (0, 6, 0).
            if (b.parts.size() == 1) pose.setOrigin(pose * btVector3(b.parts[0].centre.x, b.parts[0].centre.y, b.parts[0].centre.z));
            world_->Add(shape, b.mass, pose, b);
        }
    }

    // With 0 substeps Bullet takes one step of exactly dt, with no fixed-step accumulator or
    // interpolation.
    void Step(float dt) { world_->dynamics.stepSimulation(dt, 0, dt); }

private:
    // Members are declared in the order they depend on each other: the dispatcher takes config's
    // address, and dynamics takes those of everything above it.
    struct World {
        btDefaultCollisionConfiguration config;
        btCollisionDispatcher dispatcher{&config};
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
        std::vector<std::unique_ptr<btRigidBody>> bodies;

        World() {
            const Vec3 g = Physics::kEarthGravity;
            dynamics.setGravity(btVector3(g.x, g.y, g.z));
        }
        ~World() {
            // Bodies are taken out while dynamics is still alive; otherwise they would be
            // destroyed first and leave it with dangling pointers.
            for (auto& b : bodies) dynamics.removeRigidBody(b.get());
        }
        void Add(btCollisionShape* shape, float mass, const btTransform& pose, const Body& from) {
            btVector3 inertia(0, 0, 0);
            // A static body keeps zero inertia; for others Bullet derives it from shape and mass.
            if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
            auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia));
            // There is no motion state to supply a pose, so it is set directly, and before
            // addRigidBody(), which enters the body in the broadphase at its current place.
            body->setWorldTransform(pose);
            body->setLinearVelocity(btVector3(from.velocity.x, from.velocity.y, from.velocity.z));
            body->setAngularVelocity(btVector3(from.angularVelocity.x, from.angularVelocity.y, from.angularVelocity.z));
            dynamics.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    };

    std::vector<Body> bodies_;
    int boxes_ = 0, hulls_ = 0;
    float groundHeight_ = 0.0f;
    std::vector<std::unique_ptr<btCollisionShape>> owned_;
    std::unique_ptr<World> world_;  // after owned_: it goes first
};

}  // namespace dt::bench
