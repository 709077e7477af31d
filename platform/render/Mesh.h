// Triangle mesh data on the CPU. Submeshes are ranges of indices, each drawn
// with the material of the same index on the renderer (a fracture piece has
// its outer faces in submesh 0 and its inner faces in submesh 1).
#pragma once

#include "platform/math/Math.h"

#include <cstdint>
#include <vector>

namespace dt {

struct Mesh {
    struct Submesh {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    std::vector<Submesh> submeshes;  // empty: one submesh of every index
    Bounds bounds;
    uint32_t version = 1;  // bump after changing the data

    // Owned by the GL backend.
    mutable uint32_t gpuId = 0;
    mutable uint32_t gpuVersion = 0;

    void RecalculateBounds();
};

}  // namespace dt
