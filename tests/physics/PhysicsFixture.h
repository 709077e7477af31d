// Scenes built in code for the physics tests, and a component that notes
// every contact moment it receives.
#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "tests/support/TestEngine.h"

#include <string>
#include <vector>

namespace dt::test {

// Notes "Self.Moment(Other)" for each contact moment, in call order.
class ContactLog : public Component {
public:
    static std::vector<std::string>& Lines();
    static int Count(const std::string& line);

    void OnTriggerEnter(Collider& other) override { Note("TriggerEnter", other); }
    void OnTriggerStay(Collider& other) override { Note("TriggerStay", other); }
    void OnTriggerExit(Collider& other) override { Note("TriggerExit", other); }
    void OnCollisionEnter(const Collision& c) override;
    void OnCollisionStay(const Collision& c) override;
    void OnCollisionExit(const Collision& c) override;

private:
    void Note(const char* moment, Collider& other);
};

enum class BodyKind { None, Kinematic, Dynamic };

class PhysicsTest : public EngineTest {
protected:
    Scene& NewScene();
    // A box with a contact log; a body, when it has one, floats (no gravity)
    // unless falls is set.
    GameObject* Box(const std::string& name, const Vec3& position, BodyKind body = BodyKind::None,
                    bool trigger = false, const Vec3& size = Vec3(1.0f), bool falls = false);
    GameObject* Ground(float height = 0.0f);
    // Exactly n physics steps, one per frame.
    void Steps(int n);

    Scene* scene_ = nullptr;
};

}  // namespace dt::test
