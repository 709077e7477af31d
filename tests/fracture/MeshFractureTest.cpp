// The cutting of a block's mesh into convex pieces.
#include "platform/fracture/MeshFracture.h"
#include "platform/render/ProceduralMesh.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace dt;

namespace {

// Adds up the signed tetrahedra between the origin and each triangle: a·(b×c) is six times one
// such volume, hence the final division. The sum is the enclosed volume only when the index range
// forms a closed surface, and it is positive when triangles wind counter-clockwise seen from
// outside.
double VolumeOf(const Mesh& mesh, uint32_t first, uint32_t count, Vec3 offset = Vec3(0.0f)) {
    double six = 0.0;
    for (uint32_t i = first; i < first + count; i += 3) {
        glm::dvec3 a(mesh.positions[mesh.indices[i]] + offset), b(mesh.positions[mesh.indices[i + 1]] + offset),
            c(mesh.positions[mesh.indices[i + 2]] + offset);
        six += glm::dot(a, glm::cross(b, c));
    }
    return six / 6.0;
}

double VolumeOf(const Mesh& mesh) { return VolumeOf(mesh, 0, static_cast<uint32_t>(mesh.indices.size())); }

// How far p lies in front of the block's surface: 0 on it, below 0 inside.
// The block meshes here are convex, so their face planes bound them.
double SurfaceDistance(const Mesh& block, glm::dvec3 p) {
    // The largest plane distance decides. In a cube of side 1 centred on the origin, the point
    // (0.4, 0, 0) is at -0.1 from the +x face and -0.9 from the -x face, so the result is -0.1.
    double most = -1e30;
    for (size_t i = 0; i < block.indices.size(); i += 3) {
        glm::dvec3 a(block.positions[block.indices[i]]), b(block.positions[block.indices[i + 1]]),
            c(block.positions[block.indices[i + 2]]);
        // Taken from the winding, not from the stored normals, so the triangles must wind
        // counter-clockwise for n to point outwards.
        glm::dvec3 n = glm::normalize(glm::cross(b - a, c - a));
        most = std::max(most, glm::dot(n, p - a));
    }
    return most;
}

struct Case {
    const char* name;
    ShapeSettings mesh;
    FractureShape cut;
    // Both the number asked of Split and the exact number the test expects back.
    int pieces;
    bool convex = true;  // the mesh's face planes bound it exactly
};

}  // namespace

class MeshFractureTest : public ::testing::TestWithParam<Case> {};

TEST_P(MeshFractureTest, PiecesAreClosedConvexCellsThatFillTheBlock) {
    const Case& c = GetParam();
    auto block = ProceduralMesh::Make(c.mesh);
    FracturePlan plan = MeshFracture::Split(block->positions, block->indices, {c.pieces, c.cut}, 42);
    ASSERT_EQ(plan.error, "");
    ASSERT_EQ(static_cast<int>(plan.pieces.size()), c.pieces);
    const double blockVolume = VolumeOf(*block);
    // The diagonal of the bounds makes the distance tolerances relative to the block: bounds of 3
    // by 0.4 by 1 give about 3.19, so 1e-4 allows about 0.0003.
    const float scale = glm::length(plan.bounds.size);

    double total = 0.0;
    for (const FracturePiece& piece : plan.pieces) {
        const Mesh& m = piece.mesh;
        // Must stop the test on failure, since submeshes 0 and 1 are indexed below.
        ASSERT_EQ(m.submeshes.size(), 2u);
        EXPECT_EQ(m.submeshes[0].indexCount + m.submeshes[1].indexCount, m.indices.size());
        EXPECT_EQ(m.normals.size(), m.positions.size());
        EXPECT_EQ(m.uvs.size(), m.positions.size());

        // Closed: the area vectors of a closed surface cancel out.
        glm::dvec3 areaSum(0.0);
        double area = 0.0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            glm::dvec3 a(m.positions[m.indices[i]]), b(m.positions[m.indices[i + 1]]), d(m.positions[m.indices[i + 2]]);
            glm::dvec3 cross = glm::cross(b - a, d - a);
            // Each cross product is twice the triangle's area, in both sums, so their ratio is
            // unaffected.
            areaSum += cross;
            area += glm::length(cross);
            // Convex: every corner lies behind every face.
            glm::dvec3 n(m.normals[m.indices[i]]);
            // Corners and mesh positions share the piece's own space, so no centre is added here.
            for (const Vec3& p : piece.corners) ASSERT_LE(glm::dot(n, glm::dvec3(p) - a), 1e-4 * scale);
        }
        EXPECT_LT(glm::length(areaSum), 1e-4 * area);
        EXPECT_NEAR(VolumeOf(m), piece.volume, 1e-4 * piece.volume);
        EXPECT_GT(piece.volume, 0.0f);
        total += piece.volume;

        // Outer faces lie on the block's surface, inner faces inside it.
        if (c.cut != FractureShape::Hull || !c.convex) continue;
        // Submesh 0 holds the outer faces and submesh 1 the cut faces. Box cuts are skipped
        // because their outer faces follow the bounds instead of the mesh, and non-convex meshes
        // because SurfaceDistance needs face planes that bound the block.
        for (int sub = 0; sub < 2; ++sub)
            for (uint32_t i = m.submeshes[sub].firstIndex; i < m.submeshes[sub].firstIndex + m.submeshes[sub].indexCount;
                 i += 3) {
                // The triangle's middle, moved back into block space by the piece's centre. A
                // corner would not do: a cut face can touch the surface at its corners, where the
                // distance is 0 and the strict check would fail.
                glm::dvec3 mid = glm::dvec3(m.positions[m.indices[i]] + m.positions[m.indices[i + 1]] +
                                            m.positions[m.indices[i + 2]]) / 3.0 + glm::dvec3(piece.center);
                double d = SurfaceDistance(*block, mid);
                if (sub == 0)
                    EXPECT_NEAR(d, 0.0, 1e-4 * scale);
                else
                    EXPECT_LT(d, -1e-7 * scale);
            }
    }
    // The pieces fill the block: exactly for a convex mesh, within 1% for the rest.
    const Vec3 box = plan.bounds.size;
    // A Hull cut divides the mesh itself, while a Box cut divides its whole bounding box, so the
    // sphere's Box pieces add up to more than the sphere.
    const double expected = c.cut == FractureShape::Hull ? blockVolume : box.x * box.y * box.z;
    EXPECT_NEAR(total, expected, (c.convex ? 1e-4 : 1e-2) * expected);
    EXPECT_NEAR(plan.volume, total, 1e-4 * total);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Blocks, MeshFractureTest,
                         ::testing::Values(Case{"Cube8", {MeshShape::Box, Vec3(1.0f)}, FractureShape::Hull, 8},
                                           Case{"Slab20", {MeshShape::Box, Vec3(3.0f, 0.4f, 1.0f)}, FractureShape::Hull, 20},
                                           Case{"SphereHull", {MeshShape::Sphere, Vec3(2.0f)}, FractureShape::Hull, 12},
                                           Case{"SphereBox", {MeshShape::Sphere, Vec3(2.0f)}, FractureShape::Box, 12},
                                           // bevels bend a little inwards where their quads are split
                                           Case{"RoundedBox", {MeshShape::RoundedBox, Vec3(1.0f, 0.7f, 1.3f), 0.2f, 16},
                                                FractureShape::Hull, 8, false},
                                           Case{"Wedge", {MeshShape::Wedge, Vec3(1.0f, 2.0f, 1.5f)}, FractureShape::Hull, 10}),
                         [](const auto& test) { return std::string(test.param.name); });
