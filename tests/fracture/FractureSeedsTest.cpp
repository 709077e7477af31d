// A block's pieces come from its seed: the same seed cuts the same pieces,
// and a mesh without volume gives a reason instead of pieces.
#include "platform/fracture/MeshFracture.h"
#include "platform/render/ProceduralMesh.h"

#include <gtest/gtest.h>

#include <vector>

using namespace dt;

TEST(FractureSeeds, SameSeedSamePiecesOtherSeedOtherPieces) {
    auto block = ProceduralMesh::Make({MeshShape::Box, Vec3(1.0f)});
    auto split = [&](uint64_t seed) { return MeshFracture::Split(block->positions, block->indices, {}, seed); };
    FracturePlan a = split(7), b = split(7), c = split(8);
    ASSERT_EQ(a.pieces.size(), b.pieces.size());
    for (size_t i = 0; i < a.pieces.size(); ++i) {
        EXPECT_EQ(a.pieces[i].center, b.pieces[i].center);
        EXPECT_EQ(a.pieces[i].mesh.positions, b.pieces[i].mesh.positions);
    }
    EXPECT_NE(a.pieces[0].center, c.pieces[0].center);
}

// Each thread keeps its working lists from cut to cut: a cut must come out
// the same whether a bigger cut of another shape came just before it or not.
TEST(FractureSeeds, ACutDependsOnNothingLeftByTheLastCutOnItsThread) {
    auto sphere = ProceduralMesh::Make({MeshShape::Sphere, Vec3(2.0f), 0.1f, 16});
    auto slab = ProceduralMesh::Make({MeshShape::Box, Vec3(3.0f, 0.4f, 1.0f)});
    auto cutSlab = [&] { return MeshFracture::Split(slab->positions, slab->indices, {5, FractureShape::Hull}, 3); };
    FracturePlan alone = cutSlab();
    MeshFracture::Split(sphere->positions, sphere->indices, {40, FractureShape::Box}, 9);
    FracturePlan after = cutSlab();
    ASSERT_EQ(after.pieces.size(), alone.pieces.size());
    EXPECT_EQ(after.volume, alone.volume);
    for (size_t i = 0; i < alone.pieces.size(); ++i) {
        const FracturePiece &a = after.pieces[i], &b = alone.pieces[i];
        EXPECT_EQ(a.center, b.center);
        EXPECT_EQ(a.corners, b.corners);
        EXPECT_EQ(a.mesh.positions, b.mesh.positions);
        EXPECT_EQ(a.mesh.normals, b.mesh.normals);
        EXPECT_EQ(a.mesh.uvs, b.mesh.uvs);
        EXPECT_EQ(a.mesh.indices, b.mesh.indices);
        ASSERT_EQ(a.mesh.submeshes.size(), 2u);
        EXPECT_EQ(a.mesh.submeshes[1].firstIndex, b.mesh.submeshes[1].firstIndex);
    }
}

TEST(FractureSeeds, MeshesWithoutVolumeGiveAReasonAndNoPieces) {
    std::vector<Vec3> quad{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    struct Bad {
        std::vector<Vec3> positions;
        std::vector<uint32_t> indices;
        const char* reason;
    } cases[] = {{{}, {}, "the mesh has no triangles"},
                 {quad, {0, 1, 2, 0, 2, 3}, "the mesh is flat and has no volume to break"}};
    for (auto& bad : cases) {
        FracturePlan plan = MeshFracture::Split(bad.positions, bad.indices, {}, 1);
        EXPECT_EQ(plan.error, bad.reason);
        EXPECT_TRUE(plan.pieces.empty());
    }
}
