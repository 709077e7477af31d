// Breaking a block: pieces prepared at load, shown in place of the block
// within the calling frame.
#include "platform/core/Time.h"
#include "platform/data/SceneLoader.h"
#include "platform/fracture/FractureGeometry.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestEngine.h"

using namespace dt;

namespace {

// A 1 x 2 x 1 block turned about y, among a level's objects.
constexpr const char* kLevel = R"({"objects": [{"name": "Level", "children": [
    {"name": "Block", "tag": "IceCube", "position": [2, 3, 1], "rotation": [0, 30, 0], "scale": [1, 2, 1],
     "components": [{"type": "MeshRenderer", "shape": "Box"},
                    {"type": "FractureGeometry", "health": 80, "pieceCount": 10, "seed": 5}]}]}]})";

// Adds up the signed volumes of the tetrahedra between the origin and each triangle; a dot (b x c)
// is six times one of them, hence the division at the end. For corners (1,0,0), (0,1,0) and
// (0,0,1) the sum gains 1, a volume of 1/6. The mesh must be closed and its triangles wound
// outwards: then the parts outside it cancel and the result is positive wherever the origin lies.
double VolumeOf(const Mesh& mesh) {
    double six = 0.0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3)
        six += glm::dot(glm::dvec3(mesh.positions[mesh.indices[i]]),
                        glm::cross(glm::dvec3(mesh.positions[mesh.indices[i + 1]]),
                                   glm::dvec3(mesh.positions[mesh.indices[i + 2]])));
    return six / 6.0;
}

}  // namespace

class FractureGeometryTest : public test::EngineTest {
protected:
    // Every call makes a new engine for its scene, so tests that load twice look up their objects
    // again in the new scene.
    Scene& Load(const std::string& json) {
        MakeEngine();
        return LoadJson(json);
    }
    FractureGeometry* Block(Scene& s) { return s.FindByPath("Level/Block")->GetComponent<FractureGeometry>(); }
};

TEST_F(FractureGeometryTest, CompletesWithinTheCallAndReplacesTheBlock) {
    Scene& s = Load(kLevel);
    Frames(2);
    FractureGeometry* block = Block(s);
    auto outer = std::make_shared<Material>(), inner = std::make_shared<Material>();
    // Both materials are given after loading but before the break, and the pieces must still end
    // up with them.
    block->GetComponent<MeshRenderer>()->SetMaterial(outer);
    block->innerMaterial = inner;
    EXPECT_EQ(block->health, 80);

    // Kept to show that Fracture does its work inside the call, without running a frame.
    const uint64_t frame = Time::frameCount();
    auto handle = block->Fracture();
    ASSERT_TRUE(handle.has_value());
    EXPECT_TRUE(handle->IsComplete());
    EXPECT_EQ(Time::frameCount(), frame);
    GameObject* root = handle->root();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->activeInHierarchy());
    EXPECT_FALSE(block->gameObject().activeSelf()) << "the block's object is deactivated";

    // The root stands where the block stood; the bounds are the whole block's, in its space.
    const Transform& place = block->transform();
    EXPECT_LT(glm::length(root->transform().position() - place.position()), 1e-5f);
    // The dot product of two unit quaternions is the cosine of half the angle between them, so
    // 0.99999 allows about half a degree.
    EXPECT_GT(glm::dot(root->transform().rotation(), place.rotation()), 0.99999f);
    EXPECT_LT(glm::length(handle->bounds().center), 1e-5f);
    // The size includes the block's scale of 1, 2, 1 but not its turn of 30 degrees, which would
    // widen a box measured along the world's axes.
    EXPECT_LT(glm::length(handle->bounds().size - Vec3(1, 2, 1)), 1e-5f);

    ASSERT_EQ(root->transform().childCount(), 10);
    double volume = 0.0;
    for (Transform* child : root->transform().children()) {
        GameObject& piece = child->gameObject();
        EXPECT_EQ(child->parent(), &root->transform()) << "pieces are direct children";
        EXPECT_NE(piece.GetComponent<RigidBody>(), nullptr);
        ASSERT_NE(piece.GetComponent<ConvexHullCollider>(), nullptr);
        // Four points are the fewest that can enclose a volume.
        EXPECT_GE(piece.GetComponent<ConvexHullCollider>()->points.size(), 4u);
        auto* renderer = piece.GetComponent<MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        // Slot 0 is for faces from the block's surface and slot 1 for the faces made by cutting.
        ASSERT_EQ(renderer->materials.size(), 2u);
        EXPECT_EQ(renderer->materials[0], outer) << "outer faces keep the block's look";
        EXPECT_EQ(renderer->materials[1], inner);
        volume += VolumeOf(*renderer->mesh);
    }
    // The block measures 1 x 2 x 1, so its volume is 2; the tolerance is one percent. Gaps between
    // pieces would lower the sum and overlaps would raise it.
    EXPECT_NEAR(volume, 2.0, 0.02) << "the pieces fill the block";

    EXPECT_FALSE(block->Fracture().has_value()) << "a block breaks once";

    const float before = root->transform().GetChild(0)->position().y;
    Frames(30);
    EXPECT_LT(root->transform().GetChild(0)->position().y, before) << "pieces are bodies that fall";
}

TEST_F(FractureGeometryTest, RightAfterLoadingTheCallWaitsForThePieces) {
    Scene& s = Load(kLevel);
    auto handle = Block(s)->Fracture();  // before any frame: the workers may still be cutting
    ASSERT_TRUE(handle.has_value());
    ASSERT_NE(handle->root(), nullptr);
    EXPECT_EQ(handle->root()->transform().childCount(), 10);
}

TEST_F(FractureGeometryTest, PiecesWaitHiddenAndRepeatWithTheSeed) {
    auto centres = [&](const std::string& json) {
        Scene& s = Load(json);
        Frames(3);
        // Until the break the pieces sit under an inactive object next to the block, named after
        // it with " Pieces" added.
        GameObject* hidden = s.FindByPath("Level/Block Pieces");
        EXPECT_TRUE(hidden && !hidden->activeSelf()) << "the pieces wait beside the block, hidden";
        std::vector<Vec3> found;
        for (Transform* child : Block(s)->Fracture()->root()->transform().children())
            found.push_back(child->localPosition());
        return found;
    };
    std::string drawn = kLevel;
    // The 11 characters are the comma, the space and the whole "seed" entry, so what is left is
    // still valid JSON.
    drawn.replace(drawn.find(", \"seed\": 5"), 11, "");
    EXPECT_EQ(centres(kLevel), centres(kLevel));
    // The vectors are compared exactly. Each load has a new engine, and the seed drawn there has
    // to come out the same for the two runs to match.
    EXPECT_EQ(centres(drawn), centres(drawn)) << "seeded from the game's random source";
    EXPECT_NE(centres(kLevel), centres(drawn));
}

TEST_F(FractureGeometryTest, ABlockWithoutAMeshSaysSoAndCannotBreak) {
    Scene& s = Load(R"({"objects": [{"name": "Level", "children": [
        {"name": "Block", "components": [{"type": "FractureGeometry"}]}]}]})");
    Frames(1);
    EXPECT_TRUE(Logged("Level/Block: FractureGeometry.myMeshRenderer: no mesh to break"));
    EXPECT_FALSE(Block(s)->Fracture().has_value());
    // A refused break must leave the block in play.
    EXPECT_TRUE(s.FindByPath("Level/Block")->activeSelf());
}

TEST_F(FractureGeometryTest, DestroyingAnUnbrokenBlockTakesItsPiecesAlong) {
    Scene& s = Load(kLevel);
    Frames(2);
    ASSERT_NE(s.FindByPath("Level/Block Pieces"), nullptr);
    Destroy(s.FindByPath("Level/Block"));
    Frames(2);  // the pieces go at the end of the frame after the block's
    EXPECT_EQ(s.FindByPath("Level/Block Pieces"), nullptr);
    EXPECT_EQ(s.FindByPath("Level")->transform().childCount(), 0);
}

TEST_F(FractureGeometryTest, PieceCountOutsideTheRangeIsBadData) {
    MakeEngine();
    std::vector<DataError> errors;
    // The range is checked while the scene is built, so the error carries the field's path and no
    // frame has to run.
    SceneLoader::BuildScene("Level", "level.json",
                            R"({"objects": [{"name": "B", "components": [{"type": "FractureGeometry", "pieceCount": 1}]}]})",
                            errors);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].Text(), "level.json: /objects/0/components/0/pieceCount: must be 2 to 64");
}

TEST_F(FractureGeometryTest, PiecesCanJoinAnObjectOfTheLevel) {
    Scene& s = Load(R"({"objects": [{"name": "Level", "children": [
        {"name": "Block", "components": [{"type": "MeshRenderer", "shape": "Box"},
                                         {"type": "FractureGeometry", "pieceCount": 8, "piecesRoot": "Level/Counted"}]},
        {"name": "Counted", "active": false, "children": [{"name": "Counter"}]}]}]})");
    Frames(1);
    GameObject* counted = s.FindByPath("Level/Counted");
    // Eight pieces join the Counter that was already there, which makes nine children.
    EXPECT_EQ(counted->transform().childCount(), 9);
    auto handle = Block(s)->Fracture();
    ASSERT_TRUE(handle.has_value());
    // With piecesRoot set, the handle's root is the level's own object. Breaking the block
    // activates it, and so its other children as well.
    EXPECT_EQ(handle->root(), counted);
    EXPECT_TRUE(s.FindByPath("Level/Counted/Counter")->activeInHierarchy()) << "comes into play with the pieces";

    Scene& again = Load(R"({"objects": [{"name": "Level", "children": [
        {"name": "Block", "components": [{"type": "MeshRenderer", "shape": "Box"},
                                         {"type": "FractureGeometry", "pieceCount": 8, "piecesRoot": "Level/Counted"}]},
        {"name": "Counted", "active": false, "children": [{"name": "Counter"}]}]}]})");
    Frames(1);
    Destroy(again.FindByPath("Level/Block"));
    Frames(2);  // the pieces go at the end of the frame after the block's
    ASSERT_NE(again.FindByPath("Level/Counted"), nullptr) << "an unbroken block takes only its own pieces along";
    // Only the Counter is left of the nine children: the eight pieces went with their block.
    EXPECT_EQ(again.FindByPath("Level/Counted")->transform().childCount(), 1);
}

TEST_F(FractureGeometryTest, PiecesLieAWhileThenSinkAwayUnlessTheyStay) {
    // A negative delay means the pieces never sink.
    for (float delay : {1.0f, -1.0f}) {
        Scene& s = Load(kLevel);
        Frames(2);
        FractureGeometry* block = Block(s);
        // Changed after the pieces were prepared, so the delay has to be read at the break or
        // later.
        block->sinkDelay = delay;
        auto handle = block->Fracture();
        ASSERT_TRUE(handle.has_value());
        // The reference turns false once its object is destroyed, so it can be tested after the
        // piece has gone.
        Ref<GameObject> piece = &handle->root()->transform().GetChild(0)->gameObject();
        Seconds(0.9);
        ASSERT_TRUE(piece);
        EXPECT_FALSE(piece->GetComponent<RigidBody>()->isKinematic()) << "still a body while it lies";
        // This makes 4.9 s since the break. With a delay of 1 s the piece is gone after about 1 +
        // 2.5 = 3.5 s, while with -1 it must still be there.
        Seconds(4.0);  // 1.5 units of sinking at 0.6 a second take 2.5 s
        EXPECT_EQ(static_cast<bool>(piece), delay < 0) << "delay " << delay;
    }
}

TEST_F(FractureGeometryTest, PiecesComeToRestOnTheGroundAndSleepLongBeforeTheySink) {
    // As in the game, the pieces pass through one another.
    Scene& s = Load(R"({"objects": [{"name": "Ground", "components": [{"type": "GroundPlane"},
            {"type": "LayerCollisionRule", "layer1": 9, "layer2": 9, "ignore": true}]},
        {"name": "Level", "children": [{"name": "Block", "position": [0, 1, 0], "components": [
            {"type": "MeshRenderer", "shape": "Box"},
            {"type": "FractureGeometry", "pieceCount": 8, "seed": 5, "sinkDelay": 3, "pieceLayer": 9}]}]}]})");
    Frames(2);
    auto handle = Block(s)->Fracture();
    ASSERT_TRUE(handle.has_value());
    // The pieces fall first, so none has rested for two seconds by now. They can be asleep only if
    // something puts them to sleep earlier than the physics world would. The sink delay of 3 s has
    // not run out either.
    Seconds(2.0);  // the physics world alone lets a body sleep after two seconds of rest
    for (Transform* child : handle->root()->transform().children()) {
        SCOPED_TRACE(child->gameObject().name);
        auto* body = child->gameObject().GetComponent<RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsSleeping());
        // The unit box is centred at y = 1 and so starts half a unit above the ground, which
        // leaves every piece room to fall.
        EXPECT_LT(child->position().y, 1.0f) << "fell";
        EXPECT_GT(child->position().y, 0.0f) << "on the ground, not in it";
    }
}
