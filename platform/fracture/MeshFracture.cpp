#include "platform/fracture/MeshFracture.h"

#include "platform/fracture/ConvexCell.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace dt {

namespace {
// splitmix64, like the game's random source, but owned by one fracture.
class LocalRandom {
public:
    explicit LocalRandom(uint64_t seed) : state_(seed * 0x2545F4914F6CDD1DULL + 1) {}
    double Next() {  // [0, 1)
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
    }

private:
    uint64_t state_;
};

struct Plane {
    DVec3 normal;
    double offset;
};

using PlaneKey = std::array<int64_t, 4>;

// Working lists of a split, one set per thread: a level's blocks are cut one
// after another on each worker, and after the first few nothing here allocates.
struct SplitScratch {
    std::vector<Vec3> corners;
    std::vector<PlaneKey> seen;  // sorted
    std::vector<Plane> shape;
    std::vector<DVec3> seeds;
    std::vector<size_t> order;
    std::vector<double> distances;
    std::vector<Vec3> pieceCorners;
    ConvexCell cell;
};
thread_local SplitScratch t_scratch;

// Adds the face planes with every vertex on or behind them, without repeats.
void AddSupportingPlanes(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices, double tolerance,
                         SplitScratch& scratch, std::vector<Plane>& planes) {
    // Meshes repeat corners for their flat faces; each is tested once.
    std::vector<Vec3>& corners = scratch.corners;
    corners.assign(positions.begin(), positions.end());
    auto before = [](const Vec3& a, const Vec3& b) { return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z; };
    std::sort(corners.begin(), corners.end(), before);
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());

    // Repeats (the two triangles of a flat quad) are found by their rounded
    // direction and offset; one that slips through only costs a cut that misses.
    std::vector<PlaneKey>& seen = scratch.seen;
    seen.clear();
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        DVec3 a(positions[indices[t]]), b(positions[indices[t + 1]]), c(positions[indices[t + 2]]);
        DVec3 n = glm::cross(b - a, c - a);
        double len = glm::length(n);
        if (len <= tolerance * tolerance) continue;  // a sliver with no direction
        n /= len;
        double d = glm::dot(n, a);
        PlaneKey key{std::llround(n.x * 1e5), std::llround(n.y * 1e5), std::llround(n.z * 1e5),
                     std::llround(d / tolerance)};
        auto at = std::lower_bound(seen.begin(), seen.end(), key);
        if (at != seen.end() && *at == key) continue;
        seen.insert(at, key);
        bool supports = std::all_of(corners.begin(), corners.end(),
                                    [&](const Vec3& p) { return glm::dot(n, DVec3(p)) - d <= tolerance; });
        if (supports) planes.push_back({n, d});
    }
}

bool Inside(const std::vector<Plane>& planes, const DVec3& p, double margin) {
    return std::all_of(planes.begin(), planes.end(),
                       [&](const Plane& q) { return glm::dot(q.normal, p) - q.offset < -margin; });
}

// Seeds spread through the shape: a shrinking minimum spacing keeps pieces
// of similar size without failing on thin shapes. Fewer than asked only when
// the shape has next to no room inside.
void FillSeeds(const std::vector<Plane>& shape, const DVec3& lo, const DVec3& hi, int count, LocalRandom& random,
               std::vector<DVec3>& seeds) {
    const DVec3 size = hi - lo;
    const double margin = 0.01 * std::min({size.x, size.y, size.z});
    double spacing = 0.6 * std::cbrt(size.x * size.y * size.z / count);
    seeds.clear();
    for (int attempt = 0; static_cast<int>(seeds.size()) < count && attempt < 400 * count; ++attempt) {
        if (attempt > 0 && attempt % (20 * count) == 0) spacing *= 0.7;
        // One statement each: the order of a call's arguments is the compiler's
        // choice, and every build must draw the same point (z first, as before).
        double z = random.Next(), y = random.Next(), x = random.Next();
        DVec3 p = lo + DVec3(x, y, z) * size;
        if (!Inside(shape, p, margin)) continue;
        bool crowded = std::any_of(seeds.begin(), seeds.end(), [&](const DVec3& s) { return glm::length(s - p) < spacing; });
        if (!crowded) seeds.push_back(p);
    }
}

// Flat-shaded triangles of the cell, outer faces first; texture coordinates
// are projected along each face's main axis across the mesh's bounds.
// Fills a piece made in place: a Mesh has no move, and would be copied.
void MakePiece(const ConvexCell& cell, const DVec3& lo, const DVec3& size, std::vector<Vec3>& corners,
               FracturePiece& piece) {
    const DVec3 center = cell.Centroid();
    piece.center = Vec3(center);
    piece.volume = static_cast<float>(cell.Volume());
    Mesh& mesh = piece.mesh;
    size_t cornerCount = 0, indexCount = 0;
    for (const ConvexCell::Face& f : cell.faces()) {
        cornerCount += f.corners.size();
        indexCount += 3 * (f.corners.size() - 2);
    }
    mesh.positions.reserve(cornerCount);
    mesh.normals.reserve(cornerCount);
    mesh.uvs.reserve(cornerCount);
    mesh.indices.reserve(indexCount);
    mesh.submeshes.reserve(2);
    for (auto kind : {ConvexCell::FaceKind::Outer, ConvexCell::FaceKind::Inner}) {
        Mesh::Submesh sub;
        sub.firstIndex = static_cast<uint32_t>(mesh.indices.size());
        for (const ConvexCell::Face& f : cell.faces()) {
            if (f.kind != kind) continue;
            const DVec3 a = glm::abs(f.normal);
            const int axis = a.x >= a.y && a.x >= a.z ? 0 : a.y >= a.z ? 1 : 2;
            const int ua = axis == 0 ? 2 : 0, va = axis == 1 ? 2 : 1;
            const uint32_t first = static_cast<uint32_t>(mesh.positions.size());
            for (const DVec3& p : f.corners) {
                mesh.positions.push_back(Vec3(p - center));
                mesh.normals.push_back(Vec3(f.normal));
                DVec3 t = (p - lo) / glm::max(size, DVec3(1e-9));
                mesh.uvs.emplace_back(static_cast<float>(t[ua]), static_cast<float>(t[va]));
            }
            for (uint32_t i = 1; i + 1 < f.corners.size(); ++i)
                mesh.indices.insert(mesh.indices.end(), {first, first + i, first + i + 1});
        }
        sub.indexCount = static_cast<uint32_t>(mesh.indices.size()) - sub.firstIndex;
        mesh.submeshes.push_back(sub);
    }
    mesh.RecalculateBounds();
    // Gathered aside first, so that the piece's own list is made once, at its size.
    corners.clear();
    // A length is never below the size of any of its components: most far corners need no square root.
    auto near = [](const Vec3& d) {
        return std::abs(d.x) < 1e-6f && std::abs(d.y) < 1e-6f && std::abs(d.z) < 1e-6f && glm::length(d) < 1e-6f;
    };
    for (const Vec3& p : mesh.positions)
        if (std::none_of(corners.begin(), corners.end(), [&](const Vec3& q) { return near(q - p); }))
            corners.push_back(p);
    piece.corners.assign(corners.begin(), corners.end());
}
}  // namespace

FracturePlan MeshFracture::Split(const std::vector<Vec3>& positions, const std::vector<uint32_t>& indices,
                                 const FractureSettings& settings, uint64_t seed) {
    FracturePlan plan;
    if (positions.empty() || indices.size() < 3) {
        plan.error = "the mesh has no triangles";
        return plan;
    }
    Vec3 low = positions[0], high = positions[0];
    for (const Vec3& p : positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    plan.bounds.center = (low + high) * 0.5f;
    plan.bounds.size = high - low;
    const DVec3 lo(low), hi(high), size = hi - lo;
    const double extent = glm::length(size);
    if (std::min({size.x, size.y, size.z}) <= 1e-6 * std::max(extent, 1e-30)) {
        plan.error = "the mesh is flat and has no volume to break";
        return plan;
    }

    SplitScratch& scratch = t_scratch;
    // The box's own sides bound the shape too, so that seeds stay inside it.
    std::vector<Plane>& shape = scratch.shape;
    shape.clear();
    for (int axis = 0; axis < 3; ++axis) {
        DVec3 n(0.0);
        n[axis] = 1.0;
        shape.push_back({n, hi[axis]});
        shape.push_back({-n, -lo[axis]});
    }
    if (settings.shape == FractureShape::Hull) AddSupportingPlanes(positions, indices, 1e-6 * extent, scratch, shape);

    LocalRandom random(seed);
    const int count = std::clamp(settings.pieceCount, kMinPieces, kMaxPieces);
    std::vector<DVec3>& seeds = scratch.seeds;
    FillSeeds(shape, lo, hi, count, random, seeds);
    if (seeds.empty()) {
        plan.error = "the mesh has no volume to break";
        return plan;
    }
    std::vector<size_t>& order = scratch.order;
    std::vector<double>& distances = scratch.distances;
    order.resize(seeds.size());
    distances.resize(seeds.size());
    ConvexCell& cell = scratch.cell;
    plan.pieces.reserve(seeds.size());
    for (size_t i = 0; i < seeds.size(); ++i) {
        // Nearest neighbours first: once one is beyond twice the cell's reach,
        // no farther seed can cut the cell. The block's faces come last, when
        // the cell is small and most of them miss it.
        const DVec3 s = seeds[i];
        for (size_t j = 0; j < seeds.size(); ++j) distances[j] = glm::length(seeds[j] - s);
        std::iota(order.begin(), order.end(), size_t{0});
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distances[a] < distances[b]; });
        cell.SetBox(lo, hi);
        double reach = cell.Reach(s);
        for (size_t j : order) {
            if (j == i) continue;
            double distance = distances[j];
            if (distance > 2.0 * reach) break;
            DVec3 n = (seeds[j] - s) / distance;
            if (cell.Clip(n, glm::dot(n, s) + distance * 0.5, ConvexCell::FaceKind::Inner)) reach = cell.Reach(s);
        }
        for (size_t k = 6; k < shape.size(); ++k) {
            const Plane& face = shape[k];
            if (glm::dot(face.normal, s) + reach <= face.offset) continue;  // misses the cell
            if (cell.Clip(face.normal, face.offset, ConvexCell::FaceKind::Outer)) reach = cell.Reach(s);
        }
        if (cell.IsEmpty()) continue;
        MakePiece(cell, lo, size, scratch.pieceCorners, plan.pieces.emplace_back());
        plan.volume += plan.pieces.back().volume;
    }
    return plan;
}

}  // namespace dt
