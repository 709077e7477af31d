// Triangle mesh data on the CPU. Submeshes are ranges of indices, each drawn
// with the material of the same index on the renderer (a fracture piece has
// its outer faces in submesh 0 and its inner faces in submesh 1).
//
// Triangles wind counter-clockwise seen from outside: cross(b - a, c - a)
// points out of the surface. As an asset a mesh is a JSON or OBJ file under
// assets/ (see MeshFile.h).
#pragma once

#include "platform/data/Assets.h"
#include "platform/math/Math.h"
#include "platform/render/CreationOrder.h"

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
    CreationOrder order;   // where its surfaces come in the draw order (a copy gets its own)

    // Owned by the GL backend.
    mutable uint32_t gpuId = 0;
    mutable uint32_t gpuVersion = 0;

    Mesh() = default;
    // A copy gets GPU buffers of its own when first drawn.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    ~Mesh();

    void RecalculateBounds();
    // Gives every face the face's normal (corners are no longer shared
    // across an edge): the flat, low-poly look. Keeps submeshes and uvs.
    void MakeFlat();
    size_t SubmeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
    Submesh GetSubmesh(size_t i) const {
        return submeshes.empty() ? Submesh{0, static_cast<uint32_t>(indices.size())} : submeshes[i];
    }
};

template <>
struct AssetTraits<Mesh> {
    static constexpr const char* kind = "mesh";
    static std::shared_ptr<Mesh> Load(const std::string& path, std::string& error);
};

}  // namespace dt
