// Ray casts: layer masks, the first hit, triggers in the way, rays that start
// inside a collider, and what a hit reports.
#include "platform/physics/Collider.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/Physics.h"
#include "tests/physics/PhysicsFixture.h"

using namespace dt;
using dt::test::BodyKind;

class Raycast : public test::PhysicsTest {
protected:
    // Unit boxes along +z: z = 5 on layer 0, z = 10 on layer 3, a trigger at
    // z = 15 on layer 5, and z = 20 on layer 6 with a rigid body.
    void Row() {
        // The boxes reach 0.5 to each side of their centres, so a ray along +z meets near faces at
        // 4.5, 9.5, 14.5 and 19.5.
        NewScene();
        Box("Layer0", Vec3(0, 0, 5))->SetLayer(0);
        Box("Layer3", Vec3(0, 0, 10))->SetLayer(3);
        Box("Trigger5", Vec3(0, 0, 15), BodyKind::None, true)->SetLayer(5);
        Box("Body6", Vec3(0, 0, 20), BodyKind::Dynamic)->SetLayer(6);
    }
};

TEST_F(Raycast, MasksAndFirstHit) {
    Row();
    struct Case {
        const char* what;
        Vec3 origin;
        float maxDistance;
        int mask;
        const char* hit;  // null: nothing
        float distance;
    };
    // A mask has one bit per layer: -1 sets them all, and -10 is ~9, all but bits 0 and 3. A
    // collider the ray starts in is passed over, so from z = 5 the hit is Layer3 at 9.5, 4.5 away,
    // and from 15.2 it is Body6 at 19.5, 4.3 away. The ray at x = 0.6 misses boxes that end at
    // 0.5.
    const Case cases[] = {
        {"every layer", Vec3(0), Physics::kInfinity, -1, "Layer0", 4.5f},
        {"all but 0 and 3: the trigger in the way", Vec3(0), Physics::kInfinity, -10, "Trigger5", 14.5f},
        {"one layer", Vec3(0), Physics::kInfinity, 1 << 6, "Body6", 19.5f},
        {"no layer", Vec3(0), Physics::kInfinity, 0, nullptr, 0},
        {"too short", Vec3(0), 4.4f, -1, nullptr, 0},
        {"just long enough", Vec3(0), 4.5f, -1, "Layer0", 4.5f},
        {"starting inside a box", Vec3(0, 0, 5), Physics::kInfinity, -1, "Layer3", 4.5f},
        {"starting inside the trigger", Vec3(0, 0, 15.2f), Physics::kInfinity, -1, "Body6", 4.3f},
        {"beside the row", Vec3(0.6f, 0, 0), Physics::kInfinity, -1, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool found = Physics::Raycast(c.origin, Vec3(0, 0, 1), c.maxDistance, c.mask, hit);
        // A wrong answer ends the test here, because the fields of hit are only worth checking
        // after a hit.
        ASSERT_EQ(found, c.hit != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.gameObject->name, c.hit);
        EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<BoxCollider>());
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-5f);
        // The normal points back towards the start of the ray.
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-6f);
        EXPECT_EQ(hit.body, hit.gameObject->GetComponent<RigidBody>());
    }
}

TEST_F(Raycast, TurnedAndStretchedBox) {
    NewScene();
    GameObject* box = Box("Box", Vec3(0, 0, 10));
    box->transform().SetRotation(math::Euler(0, 90, 0));  // its x axis along world -z
    // The turn lays the stretched axis along the ray, so the box reaches 2 from its centre and the
    // near face is at 10 - 2 = 8.
    box->transform().SetLocalScale(Vec3(4, 1, 1));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0.25f, 0), Vec3(0, 0, 2), hit)) << "the direction need not be a unit";
    // The distance is in world units: a direction of length 2 still gives 8, not 4.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0.25f, 1e-6f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

    box->transform().SetRotation(math::Euler(0, 45, 0));
    box->transform().SetLocalScale(Vec3(1));
    // No step runs between the move and the cast, so the ray cast itself has to take account of
    // the new transform.
    ASSERT_TRUE(Physics::Raycast(Vec3(0.2f, 0, 0), Vec3(0, 0, 1), hit)) << "moved by game code: seen at once";
    // At x = 0 the ray would meet the edge at 10 - sqrt(0.5). The face runs back at 45 degrees, so
    // 0.2 to the side adds 0.2 to the distance, about 9.49 in all.
    EXPECT_NEAR(hit.distance, 10.2f - std::sqrt(0.5f), 1e-5f);  // on the face that was +x
    EXPECT_NEAR(hit.normal.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-5f);
}

TEST_F(Raycast, GroundAndHull) {
    NewScene();
    Ground();
    GameObject* piece = scene_->CreateObject("Piece");
    piece->transform().SetPosition(Vec3(5, 1, 0));
    auto* hull = piece->AddComponent<ConvexHullCollider>();
    hull->points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // a corner of a cube
    scene_->FinishConstruction(*piece);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 2, 0), Vec3(0, -1, 0), hit)) << "seen in the frame it was made";
    EXPECT_EQ(hit.gameObject->name, "Ground");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-6f);
    EXPECT_FALSE(Physics::Raycast(Vec3(0, -1, 0), Vec3(0, 1, 0), hit)) << "below the ground is inside it";

    // The slanted face x + y + z = 1, from straight above its middle.
    ASSERT_TRUE(Physics::Raycast(Vec3(5.25f, 5, 0.25f), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject->name, "Piece");
    // The ray passes the piece at local x = z = 0.25, where the face has y = 1 - 0.5 = 0.5; the
    // piece stands at height 1, which makes 1.5.
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-5f);
    // A dot product of 1 between unit vectors means the same direction, so this checks all three
    // parts of the normal at once.
    EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(Vec3(1))), 1.0f, 1e-5f);
}

TEST_F(Raycast, APreparedHullComesIntoPlayAsItWasUnlessItsPointsChanged) {
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "as prepared");
        NewScene();
        GameObject* piece = scene_->CreateObject("Piece");
        // Inactive while it is built, so the hull can be prepared before the collider comes into
        // play.
        piece->SetActive(false);
        piece->transform().SetPosition(Vec3(5, 1, 0));
        auto* hull = piece->AddComponent<ConvexHullCollider>();
        hull->points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        scene_->FinishConstruction(*piece);
        hull->Prepare(ConvexHullCollider::ComputeHull(hull->points));
        if (changed) {
            for (Vec3& p : hull->points) p *= 2.0f;
            // points is a public vector that is edited in place, so the collider has to be told,
            // or the hull prepared from the old points could still be used.
            hull->PointsChanged();
        }
        piece->SetActive(true);

        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(5.25f, 5, 0.25f), Vec3(0, -1, 0), hit));
        // Doubling the points moves the slanted face to x + y + z = 2, so its local height under
        // the ray is 1.5 instead of 0.5, and the hit is at 2.5 instead of 1.5.
        EXPECT_NEAR(hit.point.y, changed ? 2.5f : 1.5f, 1e-5f);
    }
}
