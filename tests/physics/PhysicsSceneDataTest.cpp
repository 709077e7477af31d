// Physics components set up from scene data, and the errors bad data gives.
#include "platform/data/SceneLoader.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/physics/PhysicsFixture.h"

using namespace dt;

class PhysicsSceneData : public test::PhysicsTest {
protected:
    // Builds a scene from JSON and hands it to a new engine. If the build fails it returns null,
    // with the reasons in errors. It does not set scene_, so Box and Ground, which add to scene_,
    // cannot be used on the loaded scene.
    Scene* Load(const std::string& json, std::vector<DataError>& errors) {
        MakeEngine();
        auto scene = SceneLoader::BuildScene("Test", "level.json", json, errors);
        if (!scene) return nullptr;
        // The plain pointer is taken before the move, which leaves the unique pointer empty; from
        // then on the engine owns the scene.
        Scene* s = scene.get();
        engine_->ReplaceScene(std::move(scene));
        s->FinishConstruction(s->Roots());
        return s;
    }
};

TEST_F(PhysicsSceneData, FieldsComeFromTheScene) {
    std::vector<DataError> errors;
    Scene* s = Load(R"({"objects": [
        {"name": "Ground", "components": [{"type": "GroundPlane"}]},
        {"name": "Crate", "position": [0, 4, 0], "layer": 5, "components": [
            {"type": "RigidBody", "mass": 3, "drag": 0.5},
            {"type": "BoxCollider", "size": [1, 2, 1], "center": [0, 1, 0]}]},
        {"name": "Lamp", "position": [3, 4, 0], "components": [
            {"type": "RigidBody", "useGravity": false},
            {"type": "BoxCollider", "isTrigger": true}]},
        {"name": "Shelf", "position": [-3, 1, 0], "components": [
            {"type": "RigidBody", "isKinematic": true},
            {"type": "ConvexHullCollider", "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [0, 0, 1]]}]}]})",
                    errors);
    // Lists every error before the null check ends the test, so a failed load shows its reasons.
    for (auto& e : errors) ADD_FAILURE() << e.Text();
    ASSERT_TRUE(s);
    auto* crate = s->Find("Crate")->GetComponent<RigidBody>();
    EXPECT_EQ(crate->mass(), 3.0f);
    EXPECT_EQ(crate->drag(), 0.5f);
    EXPECT_TRUE(s->Find("Shelf")->GetComponent<RigidBody>()->isKinematic());
    // Enough steps for the crate to drop its four units, slowed by drag, and settle.
    Steps(200);
    EXPECT_NEAR(s->Find("Crate")->transform().position().y, 0.0f, 0.01f) << "its box reaches from 0 to 2 above it";
    // Compared exactly, not nearly: without gravity, or with a kinematic body, nothing may move
    // these two at all.
    EXPECT_EQ(s->Find("Lamp")->transform().position(), Vec3(3, 4, 0));
    EXPECT_EQ(s->Find("Shelf")->transform().position(), Vec3(-3, 1, 0));

    RaycastHit hit;
    // Only layer 5 is asked for, so a hit proves the layer was read. The crate's box has its top
    // at 2, so a ray from 10 travels 8; without the centre offset the top would be elsewhere.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), hit, 20.0f, 1 << 5));
    EXPECT_NEAR(hit.distance, 8.0f, 0.01f);
}

TEST_F(PhysicsSceneData, BadValuesNameTheirField) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // Each component is the first of the first object, hence the /objects/0/components/0 paths.
    // The hull has the required four points, but all with z = 0, so they span no volume.
    const Case cases[] = {
        {R"({"type": "RigidBody", "mass": 0})", "level.json: /objects/0/components/0/mass: must be above 0"},
        {R"({"type": "RigidBody", "drag": -1})", "level.json: /objects/0/components/0/drag: must not be negative"},
        {R"({"type": "BoxCollider", "size": [1, 0, 1]})",
         "level.json: /objects/0/components/0/size: every side must be above 0"},
        {R"({"type": "ConvexHullCollider", "points": [[0, 0, 0], [1, 0, 0], [0, 1, 0], [1, 1, 0]]})",
         "level.json: /objects/0/components/0/points: need at least 4 points that span a volume"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        std::vector<DataError> errors;
        // The returned scene is ignored, since these cases are only about the errors.
        Load(std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}", errors);
        // Stops the test before errors[0] is read from an empty list.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].Text(), c.expected);
    }
}

TEST_F(PhysicsSceneData, AFlatHullMadeInCodeCollidesWithNothing) {
    NewScene();
    GameObject* piece = scene_->CreateObject("Piece");
    piece->AddComponent<RigidBody>();
    // Points set in code do not pass through the scene loader, so there is no error list to fill;
    // the complaint is looked for in the log instead.
    piece->AddComponent<ConvexHullCollider>()->points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    scene_->FinishConstruction(*piece);
    Steps(1);
    EXPECT_TRUE(Logged("Piece: ConvexHullCollider points: need at least 4 points"));
    // The body keeps its default gravity, so a hull that cannot be built must not stop the object
    // from moving.
    EXPECT_LT(piece->transform().position().y, 0.0f) << "it still falls";
}
