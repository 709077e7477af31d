/*
 * Builds the small scenes that the physics tests run in and records the contact calls their
 * objects receive. NewScene has to come first: it makes the engine, empties the log and sets the
 * scene that Box and Ground add to. Both give their object a ContactLog, whose callbacks go
 * through Note into one list shared by all objects. Steps then advances the engine, and a test
 * compares the list with the lines it expects.
 */
#include "tests/physics/PhysicsFixture.h"

#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/GroundPlane.h"

#include <algorithm>

namespace dt::test {

std::vector<std::string>& ContactLog::Lines() {
    // Static, so the list outlives scenes and engines; without the clear in NewScene, lines of an
    // earlier scene would remain.
    static std::vector<std::string> lines;
    return lines;
}

int ContactLog::Count(const std::string& line) {
    return static_cast<int>(std::count(Lines().begin(), Lines().end(), line));
}

void ContactLog::Note(const char* moment, Collider& other) {
    Lines().push_back(gameObject().name + "." + moment + "(" + other.gameObject().name + ")");
}

void ContactLog::OnCollisionEnter(const Collision& c) { Note("CollisionEnter", c.collider()); }
void ContactLog::OnCollisionStay(const Collision& c) { Note("CollisionStay", c.collider()); }
void ContactLog::OnCollisionExit(const Collision& c) { Note("CollisionExit", c.collider()); }

DT_COMPONENT(ContactLog);

Scene& PhysicsTest::NewScene() {
    MakeEngine();
    ContactLog::Lines().clear();
    scene_ = &engine_->NewEmptyScene("Physics");
    return *scene_;
}

GameObject* PhysicsTest::Box(const std::string& name, const Vec3& position, BodyKind body, bool trigger,
                             const Vec3& size, bool falls) {
    GameObject* o = scene_->CreateObject(name);
    o->transform().SetPosition(position);
    // With None no RigidBody is added at all, which is what makes the box static.
    if (body != BodyKind::None) {
        auto* rb = o->AddComponent<RigidBody>();
        rb->SetKinematic(body == BodyKind::Kinematic);
        rb->SetUseGravity(falls);
    }
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    o->AddComponent<ContactLog>();
    scene_->FinishConstruction(*o);
    return o;
}

GameObject* PhysicsTest::Ground(float height) {
    GameObject* o = scene_->CreateObject("Ground");
    o->transform().SetPosition(Vec3(0.0f, height, 0.0f));
    o->AddComponent<GroundPlane>();
    o->AddComponent<ContactLog>();
    scene_->FinishConstruction(*o);
    return o;
}

void PhysicsTest::Steps(int n) {
    // Each frame lasts one fixed time step, which keeps frames and physics steps in line.
    for (int i = 0; i < n; ++i) engine_->Tick(Time::fixedDeltaTime());
}

}  // namespace dt::test
