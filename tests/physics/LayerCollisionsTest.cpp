// The layer collision matrix: ignored layers pass through each other, still
// land on the ground, and ray casts still see them.
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"

using namespace dt;
using dt::test::BodyKind;
using dt::test::ContactLog;

class LayerCollisions : public test::PhysicsTest {};

TEST_F(LayerCollisions, IgnoredLayersPassThroughYetLandOnTheGround) {
    NewScene();
    Ground();
    const int kDebris = 9;
    GameObject* lower = Box("Lower", Vec3(0, 0.5f, 0), BodyKind::Dynamic, false, Vec3(1), true);
    GameObject* upper = Box("Upper", Vec3(0, 1.5f, 0), BodyKind::Dynamic, false, Vec3(1), true);
    lower->SetLayer(kDebris);
    upper->SetLayer(kDebris);
    Steps(50);
    EXPECT_NEAR(upper->transform().position().y, 1.5f, 0.01f) << "layers meet until told otherwise";

    // Turned off while they touch: the pair goes, and the upper box falls.
    Physics::IgnoreLayerCollision(kDebris, kDebris);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kDebris, kDebris));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kDebris, 0));
    ContactLog::Lines().clear();
    Steps(100);
    EXPECT_NEAR(upper->transform().position().y, 0.5f, 0.01f);
    EXPECT_NEAR(lower->transform().position().y, 0.5f, 0.01f);
    EXPECT_EQ(ContactLog::Count("Upper.CollisionEnter(Lower)"), 0);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10.0f, 1 << kDebris));
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);

    // And on again: they push apart.
    Physics::IgnoreLayerCollision(kDebris, kDebris, false);
    Steps(100);
    EXPECT_GT(glm::distance(upper->transform().position(), lower->transform().position()), 0.9f);
}
