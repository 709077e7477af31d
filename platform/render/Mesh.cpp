/*
 * Copies, frees, measures and flattens mesh data while keeping the link to the GPU buffers right:
 * gpuId belongs to one object and is not copied, and version rises when the data of an existing
 * mesh is replaced.
 */
#include "platform/render/Mesh.h"

#include "platform/render/GpuRelease.h"

#include <unordered_map>

namespace dt {

// gpuId, gpuVersion and order are left out on purpose: the ids start at 0 and the copy draws a
// fresh order number. Sharing gpuId would release the same buffers twice.
Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      indices(other.indices),
      submeshes(other.submeshes),
      bounds(other.bounds),
      version(other.version) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    indices = other.indices;
    submeshes = other.submeshes;
    bounds = other.bounds;
    // Counts on from this mesh's own version rather than taking the other's, which could equal the
    // version already uploaded and hide the change.
    version++;
    return *this;
}

Mesh::~Mesh() {
    // An id of 0 means no buffers were made.
    if (gpuId) GpuRelease::Mesh(gpuId, this);
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds.center = (lo + hi) * 0.5f;
    bounds.size = hi - lo;
}

// Rebuilds the vertices triangle by triangle. The indices keep their number and order, so submesh
// ranges still hold; a flat quad's 6 indices end up sharing 4 vertices. Every index must be within
// positions, and within uvs when there are any, as nothing is checked here.
void Mesh::MakeFlat() {
    // Corners that end up equal (the two triangles of a flat quad) are kept once.
    struct Corner {
        Vec3 p, n;
        Vec2 uv;
        bool operator==(const Corner&) const = default;
    };
    struct Hash {
        size_t operator()(const Corner& c) const {
            size_t h = 0;
            for (float f : {c.p.x, c.p.y, c.p.z, c.n.x, c.n.y, c.n.z, c.uv.x, c.uv.y})
                h = h * 1000003u ^ std::hash<float>()(f);
            return h;
        }
    };
    std::unordered_map<Corner, uint32_t, Hash> seen;
    std::vector<Vec3> p, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> idx;
    idx.reserve(indices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
        Vec3 face = glm::cross(b - a, c - a);
        float len = glm::length(face);
        // A triangle without area has no direction, so it gets an upward normal instead of a
        // division by zero.
        face = len > 0 ? face / len : Vec3(0, 1, 0);
        for (int k = 0; k < 3; ++k) {
            uint32_t v = indices[i + k];
            Corner corner{positions[v], face, uvs.empty() ? Vec2(0) : uvs[v]};
            // The candidate index is the next free slot; if the corner was seen before, the stored
            // index is kept and nothing is added.
            auto [it, added] = seen.try_emplace(corner, static_cast<uint32_t>(p.size()));
            if (added) {
                p.push_back(corner.p);
                n.push_back(corner.n);
                if (!uvs.empty()) uv.push_back(corner.uv);
            }
            idx.push_back(it->second);
        }
    }
    positions = std::move(p);
    normals = std::move(n);
    uvs = std::move(uv);
    indices = std::move(idx);
    version++;
}

}  // namespace dt
