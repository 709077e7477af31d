// Rigid bodies: forces, explosions, kinematic bodies, resting on the ground,
// joining and leaving the world, and runs that repeat bit for bit.
#include "platform/core/Time.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsFixture.h"

#include <cstring>
#include <functional>

using namespace dt;
using dt::test::BodyKind;
using dt::test::ContactLog;

// Each test calls NewScene() before it places anything, and tests that loop over cases call it
// anew for each one, so a case starts from a scene of its own. Steps(n) then advances the
// simulation; the expected numbers count a step as 0.02 s.
class RigidBodies : public test::PhysicsTest {
protected:
    // Gravity leaves this body alone because the call stops short of Box()'s last argument, which
    // tests that want a falling body pass as true. Its velocity therefore shows just the pushes a
    // test gives it.
    RigidBody* Floating(const Vec3& at, float mass = 1.0f) {
        auto* rb = Box("Body", at, BodyKind::Dynamic)->GetComponent<RigidBody>();
        rb->SetMass(mass);
        return rb;
    }
    static void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance) {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }
};

TEST_F(RigidBodies, ForceModes) {
    // Two questions tell the modes apart: is the push divided by the mass, and is it multiplied by
    // the step? The mass of 2 matters, since with a mass of 1 Force and Acceleration would agree.
    // The final speeds are 0.1, 0.2, 5 and 10.
    struct Case {
        ForceMode mode;
        float atOnce;        // speed right after the call
        float afterOneStep;  // speed after the next step
    };
    // 10 along z on a body of mass 2, over a step of 0.02 s.
    const Case cases[] = {
        {ForceMode::Force, 0.0f, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 0.0f, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        NewScene();
        RigidBody* rb = Floating(Vec3(0), 2.0f);
        rb->AddForce(Vec3(0, 0, 10), c.mode);
        EXPECT_NEAR(rb->velocity().z, c.atOnce, 1e-5f);
        Steps(1);
        EXPECT_NEAR(rb->velocity().z, c.afterOneStep, 1e-5f);
        Steps(1);
        EXPECT_NEAR(rb->velocity().z, c.afterOneStep, 1e-5f) << "a force lasts one step";
        // Both steps are travelled at the new speed, so a step has to change the velocity before
        // it moves the body. In the other order Force would reach 0.002 here instead of 0.004.
        EXPECT_NEAR(rb->transform().position().z, c.afterOneStep * 0.04f, 1e-5f);
    }
}

TEST_F(RigidBodies, ExplosionFallsOffLinearlyToTheRadius) {
    struct Case {
        Vec3 at;
        // Lowers the centre for the direction alone. With 2, a body at (2, 0, 0) is pushed along
        // (2, 2, 0), yet the strength follows the real distance of 2: 10 × (1 - 2/4) = 5, or about
        // 3.54 on each of x and y.
        float upwardsModifier;
        Vec3 velocity;  // after an impulse of 10 from the origin, radius 4
    };
    const Case cases[] = {
        {Vec3(1, 0, 0), 0.0f, Vec3(10.0f * 0.75f, 0, 0)},
        {Vec3(0, 0, -2), 0.0f, Vec3(0, 0, -10.0f * 0.5f)},
        {Vec3(3, 0, 0), 0.0f, Vec3(10.0f * 0.25f, 0, 0)},
        {Vec3(4.5f, 0, 0), 0.0f, Vec3(0)},  // beyond the radius
        // Lowering the centre by 2 turns the push up by 45° at distance 2.
        {Vec3(2, 0, 0), 2.0f, Vec3(std::sqrt(0.5f), std::sqrt(0.5f), 0) * (10.0f * 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x + c.at.z);
        NewScene();
        RigidBody* rb = Floating(c.at);
        rb->AddExplosionForce(10.0f, Vec3(0), 4.0f, c.upwardsModifier, ForceMode::Impulse);
        ExpectNear(rb->velocity(), c.velocity, 1e-5f);
    }

    NewScene();
    RigidBody* pushed = Floating(Vec3(0, 0, 2), 2.0f);
    pushed->AddExplosionForce(100.0f, Vec3(0), 4.0f);  // a force by default: over the next step
    EXPECT_EQ(pushed->velocity(), Vec3(0));
    Steps(1);
    EXPECT_NEAR(pushed->velocity().z, 100.0f * 0.5f / 2.0f * 0.02f, 1e-5f);
}

TEST_F(RigidBodies, KinematicBodiesFollowTheirTransformAndIgnoreVelocity) {
    NewScene();
    // The paddle is not translated below, its parent is, so the body has to follow the world
    // transform and not the local one.
    GameObject* carrier = scene_->CreateObject("Carrier");
    scene_->FinishConstruction(*carrier);
    GameObject* paddle = Box("Paddle", Vec3(0, 0.5f, 0), BodyKind::Kinematic);
    paddle->transform().SetParent(&carrier->transform());
    auto* rb = paddle->GetComponent<RigidBody>();
    rb->SetVelocity(Vec3(5, 0, 0));
    rb->AddForce(Vec3(0, 100, 0), ForceMode::VelocityChange);
    Steps(5);
    EXPECT_EQ(rb->velocity(), Vec3(0));
    EXPECT_EQ(paddle->transform().position(), Vec3(0, 0.5f, 0)) << "velocity and forces do nothing";

    // Moved by its parent, it pushes a dynamic box out of its way.
    Ground();
    GameObject* crate = Box("Crate", Vec3(1.2f, 0.5f, 0), BodyKind::Dynamic, false, Vec3(1), true);
    for (int i = 0; i < 30; ++i) {
        // One move for each step: 0.05 in 0.02 s is the speed of 2.5 that the body must report.
        carrier->transform().Translate(Vec3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(paddle->transform().position().x, 1.5f, 1e-5f);
    EXPECT_NEAR(rb->velocity().x, 0.05f / 0.02f, 1e-3f) << "its velocity is how fast it moved";
    EXPECT_GT(crate->transform().position().x, 2.0f - 0.05f) << "the crate was pushed ahead of the paddle";
    EXPECT_GT(ContactLog::Count("Paddle.CollisionEnter(Crate)"), 0);
}

TEST_F(RigidBodies, BoxFallsOntoTheGroundAndRests) {
    NewScene();
    Ground();
    GameObject* crate = Box("Crate", Vec3(0, 3, 0), BodyKind::Dynamic, false, Vec3(1), true);
    crate->transform().SetRotation(math::Euler(0, 30, 0));
    auto* rb = crate->GetComponent<RigidBody>();
    Steps(150);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f);
    EXPECT_NEAR(crate->transform().position().x, 0.0f, 1e-3f);
    EXPECT_LT(math::Angle(crate->transform().rotation(), math::Euler(0, 30, 0)), 0.5f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    // Settling and falling asleep are checked apart. A slow drift below 0.05 passes above; after 3
    // s more the body must have left the awake count.
    Steps(150);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(engine_->GetSystem<PhysicsWorld>()->AwakeBodyCount(), 0);

    // No step runs between the push and the check, so the waking has to happen inside AddForce().
    rb->AddForce(Vec3(0, 5, 0), ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping()) << "a push wakes it";
}

TEST_F(RigidBodies, ConvexPieceRestsOnItsHull) {
    NewScene();
    Ground();
    GameObject* piece = scene_->CreateObject("Piece");
    piece->transform().SetPosition(Vec3(0, 2, 0));
    piece->AddComponent<RigidBody>();
    // The loop below reads the bits of i as corner choices: bit 0 picks x 1 or 3, bit 1 picks y 0
    // or 0.5, bit 2 picks z 0 or 1. So i = 5 gives (3, 0, 1).
    auto* hull = piece->AddComponent<ConvexHullCollider>();
    // A slab 2 × 0.5 × 1 whose points lie off the object's origin.
    for (int i = 0; i < 8; ++i) hull->points.push_back(Vec3(i & 1 ? 3 : 1, i & 2 ? 0.5f : 0, i & 4 ? 1 : 0));
    scene_->FinishConstruction(*piece);
    Steps(120);
    EXPECT_NEAR(piece->transform().position().y, 0.0f, 0.01f) << "its lowest points touch the ground";
    // The centre of mass comes from the hull, half-way between x 1 and 3. Were it at the object's
    // origin, which lies at x 0 beside the slab, the piece would topple.
    EXPECT_NEAR(piece->GetComponent<RigidBody>()->worldCenterOfMass().x, 2.0f, 0.01f);
    EXPECT_LT(math::Angle(piece->transform().rotation(), math::kIdentity), 0.5f) << "it did not tip over its origin";
}

TEST_F(RigidBodies, GravityPerBodyAndForTheWorld) {
    NewScene();
    RigidBody* floating = Floating(Vec3(-2, 0, 0));
    RigidBody* falling = Box("Falling", Vec3(2, 0, 0), BodyKind::Dynamic, false, Vec3(1), true)->GetComponent<RigidBody>();
    Steps(10);
    EXPECT_EQ(floating->transform().position(), Vec3(-2, 0, 0));
    EXPECT_NEAR(falling->velocity().y, -9.81f * 0.2f, 1e-4f);

    Physics::SetGravity(Vec3(0, 0, 1));
    // Drops the speed gathered under the old gravity, about -1.96 in y, which would otherwise stay
    // and spoil the check that the new pull acts along z alone.
    falling->SetVelocity(Vec3(0));
    Steps(10);
    ExpectNear(falling->velocity(), Vec3(0, 0, 0.2f), 1e-5f);
    floating->SetUseGravity(true);
    Steps(1);
    EXPECT_NEAR(floating->velocity().z, 0.02f, 1e-6f);
}

TEST_F(RigidBodies, BodiesJoinAndLeaveWithTheirObject) {
    NewScene();
    auto* world = engine_->GetSystem<PhysicsWorld>();
    GameObject* crate = Box("Crate", Vec3(0, 10, 0), BodyKind::Dynamic, false, Vec3(1), true);
    auto* rb = crate->GetComponent<RigidBody>();
    Steps(10);
    EXPECT_EQ(world->BodyCount(), 1);

    crate->SetActive(false);
    EXPECT_EQ(world->BodyCount(), 0);
    Vec3 stoppedAt = crate->transform().position();
    Steps(10);
    EXPECT_EQ(crate->transform().position(), stoppedAt) << "an inactive body does not move";

    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(stoppedAt + Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    // Moved while it is out of the world, so the ray at x 5 also shows that the collider comes
    // back at the new place and not where it left.
    crate->transform().SetPosition(Vec3(5, 10, 0));
    crate->SetActive(true);
    EXPECT_EQ(rb->velocity(), Vec3(0)) << "it comes back at rest";
    EXPECT_TRUE(Physics::Raycast(Vec3(5, 20, 0), Vec3(0, -1, 0), hit));
    Steps(1);
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-5f);

    // Without its rigid body the collider stays, as a static one.
    crate->RemoveComponent(*rb);
    // The count is read after a frame here, whereas SetActive() above had to take effect at once.
    // The position is read after that frame too, so the comparison covers just the steps that
    // follow.
    Frames(1);
    EXPECT_EQ(world->BodyCount(), 0);
    Vec3 at = crate->transform().position();
    Steps(10);
    EXPECT_EQ(crate->transform().position(), at);
    EXPECT_TRUE(Physics::Raycast(at + Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    EXPECT_EQ(hit.body, nullptr);
}

TEST_F(RigidBodies, TwoRunsAreBitIdentical) {
    auto run = [this] {
        NewScene();
        Ground();
        for (int i = 0; i < 40; ++i) {
            GameObject* o = Box("Box" + std::to_string(i), Vec3((i % 4) * 0.7f, 1 + i * 0.6f, (i % 3) * 0.4f),
                                BodyKind::Dynamic, false, Vec3(1, 0.5f, 0.8f), true);
            o->transform().SetRotation(math::Euler(static_cast<float>(i * 17), static_cast<float>(i * 29), 0));
        }
        // Travels 400 × 0.02 = 8 along x, from -4 to 4, and so ploughs through the boxes, which
        // start between x 0 and 2.1. That keeps contacts changing long after the fall.
        GameObject* sweeper = Box("Sweeper", Vec3(-4, 0.5f, 0), BodyKind::Kinematic, false, Vec3(0.5f, 1, 4));
        std::vector<float> trace;
        for (int step = 0; step < 400; ++step) {
            sweeper->transform().Translate(Vec3(0.02f, 0, 0));
            Steps(1);
            // Seven floats for each object after each step, not just at the end, so a difference
            // shows even if the runs later agree again.
            for (auto& o : scene_->objects()) {
                Vec3 p = o->transform().position();
                Quat q = o->transform().rotation();
                trace.insert(trace.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
            }
        }
        return std::make_pair(trace, ContactLog::Lines());
    };
    auto first = run();
    auto second = run();
    // Has to stop the test on a mismatch: memcmp() below takes its length from the first trace and
    // would read past the end of a shorter second one.
    ASSERT_EQ(first.first.size(), second.first.size());
    // Compares bits, not values: 0 and -0 count as different here, though == calls them equal.
    EXPECT_EQ(std::memcmp(first.first.data(), second.first.data(), first.first.size() * sizeof(float)), 0);
    EXPECT_EQ(first.second, second.second);
    EXPECT_GT(first.second.size(), 1000u);
}

TEST_F(RigidBodies, ChildCollidersGoAlongAndDoNotPushTheirBody) {
    NewScene();
    Ground();
    GameObject* crate = Box("Crate", Vec3(0, 2, 0), BodyKind::Dynamic, false, Vec3(1), true);
    GameObject* lid = scene_->CreateObject("Lid", &crate->transform());
    // The lid is 0.4 high, so it spans 0.4 to 0.8 above the crate's centre and sinks 0.1 into the
    // crate's top. If the two pushed each other apart, the crate could not come to rest.
    lid->transform().SetLocalPosition(Vec3(0, 0.6f, 0));
    lid->AddComponent<BoxCollider>()->SetSize(Vec3(1.2f, 0.4f, 1.2f));  // overlaps the crate
    scene_->FinishConstruction(*lid);
    Steps(200);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.01f);
    EXPECT_TRUE(crate->GetComponent<RigidBody>()->IsSleeping());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), hit));
    // The hit names the child that owns the collider, not the object that has the body. The lid's
    // top lies at 0.5 + 0.6 + 0.2 = 1.3.
    EXPECT_EQ(hit.gameObject, lid);
    EXPECT_NEAR(hit.point.y, 1.3f, 0.01f);
}

TEST_F(RigidBodies, ScalingAnObjectScalesItsShape) {
    NewScene();
    Ground();
    GameObject* crate = Box("Crate", Vec3(0, 0.5f, 0), BodyKind::Dynamic, false, Vec3(1), true);
    Steps(10);
    // Only the transform is touched, so the physics has to notice the new scale by itself. Half
    // the height grows from 0.5 to 1, which leaves the crate 0.5 deep in the ground until contacts
    // lift it.
    crate->transform().SetLocalScale(Vec3(2));
    Steps(120);
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.01f) << "pushed up out of the ground as it grew";
}

TEST_F(RigidBodies, AFrozenBodyIsPushedButNeverTurned) {
    // The run with freeze off shows that the same blow and spin do turn a free body; without it
    // the frozen check would also pass if nothing tried to turn it.
    for (bool freeze : {true, false}) {
        NewScene();
        RigidBody* rb = Floating(Vec3(0));
        rb->SetUseGravity(false);
        rb->SetFreezeRotation(freeze);
        // A blow off the centre: it pushes, and turns what may turn.
        rb->AddExplosionForce(20.0f, Vec3(0.4f, 0.4f, -1.0f), 5.0f, 0.0f, ForceMode::Impulse);
        // Set after SetFreezeRotation(), so the freeze has to hold against a spin given directly
        // and not just against contacts or blows.
        rb->SetAngularVelocity(Vec3(0, 3, 0));
        Steps(20);
        EXPECT_GT(glm::length(rb->velocity()), 0.5f);
        float turned = math::Angle(rb->transform().rotation(), math::kIdentity);
        if (freeze)
            EXPECT_LT(turned, 0.01f);
        else
            EXPECT_GT(turned, 5.0f);
    }
}

// A piece whose hull was found ahead (as a broken block's are) comes into
// play with the shape of its hull, also after what could make that shape stale.
TEST_F(RigidBodies, APreparedPieceRestsOnTheHullItHasWhenItComesIntoPlay) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, ConvexHullCollider&)> beforePlay;
        bool offAndOnAgain;
        // Height of the origin once the lowest face touches the ground. That face is 0.5 above the
        // origin, so the origin sinks to -0.5. Doubling the scale, or moving the centre up by 0.5,
        // puts the face 1 above it and gives -1.
        float restsAt;
    };
    const Case cases[] = {
        {"as prepared", [](GameObject&, ConvexHullCollider&) {}, false, -0.5f},
        {"scaled", [](GameObject& o, ConvexHullCollider&) { o.transform().SetLocalScale(Vec3(2.0f)); }, false, -1.0f},
        {"centre moved", [](GameObject&, ConvexHullCollider& h) { h.SetCenter(Vec3(0, 0.5f, 0)); }, false, -1.0f},
        {"turned off and on again", [](GameObject&, ConvexHullCollider&) {}, true, -0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewScene();
        Ground();
        GameObject* piece = scene_->CreateObject("Piece");
        piece->SetActive(false);
        piece->transform().SetPosition(Vec3(0, 2, 0));
        auto* hull = piece->AddComponent<ConvexHullCollider>();
        // A unit cube whose lowest face lies 0.5 above the object's origin.
        for (int i = 0; i < 8; ++i) hull->points.push_back(Vec3(i & 1, 0.5f + (i & 2 ? 1 : 0), i & 4 ? 1 : 0));
        piece->AddComponent<RigidBody>();
        scene_->FinishConstruction(*piece);
        // Runs before beforePlay(), so a new scale or centre arrives after the hull was found. A
        // piece that used the old shape regardless would rest at -0.5 in those cases too.
        hull->Prepare(ConvexHullCollider::ComputeHull(hull->points));
        c.beforePlay(*piece, *hull);
        piece->SetActive(true);
        // The piece first joins with the prepared hull, then leaves and joins again from the same
        // height, so the second entry must find a shape as well.
        if (c.offAndOnAgain) {
            Steps(5);
            piece->SetActive(false);
            piece->transform().SetPosition(Vec3(0, 2, 0));
            piece->SetActive(true);
        }
        Steps(120);
        EXPECT_NEAR(piece->transform().position().y, c.restsAt, 0.01f) << "its lowest face touches the ground";
    }
}

TEST_F(RigidBodies, APreparedPieceDestroyedBeforeItComesIntoPlayNeverJoins) {
    NewScene();
    GameObject* piece = scene_->CreateObject("Piece");
    piece->SetActive(false);
    auto* hull = piece->AddComponent<ConvexHullCollider>();
    hull->points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    piece->AddComponent<RigidBody>();
    scene_->FinishConstruction(*piece);
    hull->Prepare(ConvexHullCollider::ComputeHull(hull->points));
    Destroy(piece);
    Steps(2);
    EXPECT_EQ(engine_->GetSystem<PhysicsWorld>()->BodyCount(), 0);
    RaycastHit hit;
    // The scene has no ground, and x + z = 0.4 lies inside the tetrahedron's footprint, so a
    // collider left behind would be hit.
    EXPECT_FALSE(Physics::Raycast(Vec3(0.2f, 5, 0.2f), Vec3(0, -1, 0), hit));
}
