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
