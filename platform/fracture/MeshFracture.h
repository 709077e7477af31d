// Cuts a mesh into Voronoi-style pieces: random seed points inside the
// block, and around each seed the convex cell of the points nearer to it
// than to any other seed, clipped from the block's box or hull. Pure
// geometry with its own random generator, so it runs on any thread and the
// same seed gives the same pieces.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dt {

enum class FractureShape : int32_t {
    Box,   // the mesh's bounding box
    Hull,  // the planes of the mesh's faces that have the whole mesh behind them: exact for a convex mesh
};

struct FractureSettings {
    int pieceCount = 12;
    FractureShape shape = FractureShape::Hull;
};

// One piece, in the space of a frame centred on the piece: the rigid body of
// a piece turns about its own middle.
struct FracturePiece {
    Mesh mesh;                // outer faces in submesh 0, inner faces in submesh 1
    std::vector<Vec3> corners;  // the piece's corners, for a convex collider
    Vec3 center{0.0f};          // the piece's middle in the mesh's space
    float volume = 0.0f;
};

struct FracturePlan {
    std::vector<FracturePiece> pieces;
    Bounds bounds;            // of the whole mesh, in the mesh's space
    float volume = 0.0f;      // of all the pieces: the shape that was cut
    std::string error;        // why there are no pieces
};

class MeshFracture {
public:
    static constexpr int kMinPieces = 2;
    static constexpr int kMaxPieces = 64;

    // Triangles are index triples into positions.
    static FracturePlan Split(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices,
                              const FractureSettings& settings, uint64_t seed);
};

}  // namespace dt
