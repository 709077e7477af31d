#include "platform/render/ProceduralMesh.h"

#include <map>
#include <tuple>

namespace dt {

namespace {

// Collects triangles of a convex shape; each one is turned to face away from
// the shape's centre, so the shapes below only list corners.
class ConvexBuilder {
public:
    ConvexBuilder(Mesh& mesh, Vec3 centre) : mesh_(mesh), centre_(centre) {}

    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc) {
        Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-14f) return;  // collapsed at a pole or a corner
        if (glm::dot(n, (a + b + c) / 3.0f - centre_) < 0) {
            std::swap(b, c);
            std::swap(ub, uc);
        }
        for (auto [p, uv] : {std::pair{a, ua}, std::pair{b, ub}, std::pair{c, uc}}) {
            mesh_.indices.push_back(static_cast<uint32_t>(mesh_.positions.size()));
            mesh_.positions.push_back(p);
            mesh_.uvs.push_back(uv);
        }
    }
    // Corners in order around the quad.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua = {0, 0}, Vec2 ub = {1, 0}, Vec2 uc = {1, 1},
              Vec2 ud = {0, 1}) {
        Triangle(a, b, c, ua, ub, uc);
        Triangle(a, c, d, ua, uc, ud);
    }

private:
    Mesh& mesh_;
    Vec3 centre_;
};

// A point on an ellipse of radii (rx, rz) at turn u (0..1).
Vec3 Around(float u, float rx, float rz, float y) {
    float a = u * 2.0f * math::kPi;
    return {std::cos(a) * rx, y, std::sin(a) * rz};
}

void Box(ConvexBuilder& b, Vec3 h) {
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            auto corner = [&](float su, float sv) {
                Vec3 p;
                p[axis] = side * h[axis];
                p[u] = su * h[u];
                p[v] = sv * h[v];
                return p;
            };
            b.Quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
        }
}

void RoundedBox(ConvexBuilder& b, Vec3 h, float r, int steps) {
    // A box whose faces are grids, each grid point pushed onto the rounded
    // surface: inside the flat part it stays, near an edge it bends round.
    Vec3 inner = h - Vec3(r);
    auto coords = [&](int axis) {
        std::vector<float> c;
        for (int k = 0; k <= steps; ++k) c.push_back(-h[axis] + r * k / steps);
        for (int k = 0; k <= steps; ++k) c.push_back(inner[axis] + r * k / steps);
        return c;
    };
    auto round = [&](Vec3 p) {
        Vec3 core = glm::clamp(p, -inner, inner);
        Vec3 d = p - core;
        float len = glm::length(d);
        return len > 0 ? core + d / len * r : p;
    };
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::vector<float> cu = coords(u), cv = coords(v);
            auto at = [&](size_t i, size_t j) {
                Vec3 p;
                p[axis] = side * h[axis];
                p[u] = cu[i];
                p[v] = cv[j];
                return round(p);
            };
            auto uv = [&](size_t i, size_t j) {
                return Vec2((cu[i] / h[u] + 1) * 0.5f, (cv[j] / h[v] + 1) * 0.5f);
            };
            for (size_t i = 0; i + 1 < cu.size(); ++i)
                for (size_t j = 0; j + 1 < cv.size(); ++j)
                    b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), uv(i, j), uv(i + 1, j),
                           uv(i + 1, j + 1), uv(i, j + 1));
        }
}

// A box with its edges and corners cut flat, r deep: a bevel as the shadow
// map sees it, in 44 triangles where a rounded one takes 108 or more.
void ChamferedBox(ConvexBuilder& b, Vec3 h, float r) {
    Vec3 inner = h - Vec3(r);
    // Where the cut at the corner on sides s meets the face across axis.
    auto at = [&](Vec3 s, int axis) {
        Vec3 p = s * inner;
        p[axis] = s[axis] * h[axis];
        return p;
    };
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float side : {-1.0f, 1.0f}) {
            auto sides = [&](float su, float sv) {
                Vec3 s;
                s[axis] = side;
                s[u] = su;
                s[v] = sv;
                return s;
            };
            b.Quad(at(sides(-1, -1), axis), at(sides(1, -1), axis), at(sides(1, 1), axis), at(sides(-1, 1), axis));
            // The cut along this face's edge on the +u side of the -u one: each edge once.
            for (float su : {-1.0f, 1.0f})
                b.Quad(at(sides(su, -1), axis), at(sides(su, 1), axis), at(sides(su, 1), u), at(sides(su, -1), u));
        }
    }
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f})
            for (float z : {-1.0f, 1.0f}) {
                Vec3 s(x, y, z);
                b.Triangle(at(s, 0), at(s, 1), at(s, 2), {0, 0}, {1, 0}, {0, 1});
            }
}

// Rings from the bottom pole to the top one: y and radius scale of each ring.
void Lathe(ConvexBuilder& b, const std::vector<Vec2>& profile, float rx, float rz, int segments) {
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        Vec2 lo = profile[r], hi = profile[r + 1];
        float v0 = static_cast<float>(r) / (profile.size() - 1), v1 = static_cast<float>(r + 1) / (profile.size() - 1);
        for (int s = 0; s < segments; ++s) {
            float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            b.Quad(Around(u0, rx * lo.y, rz * lo.y, lo.x), Around(u1, rx * lo.y, rz * lo.y, lo.x),
                   Around(u1, rx * hi.y, rz * hi.y, hi.x), Around(u0, rx * hi.y, rz * hi.y, hi.x), {u0, v0}, {u1, v0},
                   {u1, v1}, {u0, v1});
        }
    }
}

// A flat cap at height y (a fan), for cylinders and cones.
void Cap(ConvexBuilder& b, float rx, float rz, float y, int segments) {
    Vec3 c{0, y, 0};
    for (int s = 0; s < segments; ++s) {
        Vec3 p0 = Around(static_cast<float>(s) / segments, rx, rz, y);
        Vec3 p1 = Around(static_cast<float>(s + 1) / segments, rx, rz, y);
        b.Triangle(c, p0, p1, {0.5f, 0.5f}, {p0.x / rx * 0.5f + 0.5f, p0.z / rz * 0.5f + 0.5f},
                   {p1.x / rx * 0.5f + 0.5f, p1.z / rz * 0.5f + 0.5f});
    }
}

// The ring profile of a sphere of radius 1 between latitudes, as (y, radius).
void Hemisphere(std::vector<Vec2>& profile, int rings, float fromDeg, float toDeg, float yOffset, float radius) {
    for (int i = 0; i <= rings; ++i) {
        float lat = (fromDeg + (toDeg - fromDeg) * i / rings) * math::kDeg2Rad;
        profile.push_back({std::sin(lat) * radius + yOffset, std::cos(lat)});
    }
}

}  // namespace

ShapeSettings ShapeSettings::Coarser() const {
    ShapeSettings coarse = *this;
    if (shape == MeshShape::RoundedBox)
        coarse.segments = 3;  // cut flat
    else if (shape != MeshShape::Box && shape != MeshShape::Wedge)
        coarse.segments = std::min(segments, std::max(6, segments / 2));
    return coarse;
}

std::shared_ptr<Mesh> ProceduralMesh::Make(const ShapeSettings& s) {
    auto mesh = std::make_shared<Mesh>();
    Vec3 size = glm::max(s.size, Vec3(1e-4f));
    Vec3 h = size * 0.5f;
    int segments = std::clamp(s.segments, 3, 128);
    Vec3 centre{0.0f};
    if (s.shape == MeshShape::Wedge) centre = {0, -h.y / 3, h.z / 3};
    ConvexBuilder b(*mesh, centre);
    switch (s.shape) {
        case MeshShape::None:
            return mesh;
        case MeshShape::Box:
            Box(b, h);
            break;
        case MeshShape::RoundedBox: {
            float r = std::clamp(s.roundness, 0.0f, std::min({h.x, h.y, h.z}));
            if (r <= 0)
                Box(b, h);
            else if (segments < 4)
                ChamferedBox(b, h, r);
            else
                RoundedBox(b, h, r, segments / 4);
            break;
        }
        case MeshShape::Sphere: {
            std::vector<Vec2> profile;
            Hemisphere(profile, std::max(2, segments / 2), -90, 90, 0, h.y);
            Lathe(b, profile, h.x, h.z, segments);
            break;
        }
        case MeshShape::Cylinder:
            Lathe(b, {{-h.y, 1}, {h.y, 1}}, h.x, h.z, segments);
            Cap(b, h.x, h.z, -h.y, segments);
            Cap(b, h.x, h.z, h.y, segments);
            break;
        case MeshShape::Capsule: {
            // Round ends of the smaller horizontal radius; wider capsules stretch sideways.
            float r = std::min({h.x, h.z, h.y});
            std::vector<Vec2> profile;
            int rings = std::max(1, segments / 4);
            Hemisphere(profile, rings, -90, 0, -(h.y - r), r);
            Hemisphere(profile, rings, 0, 90, h.y - r, r);
            Lathe(b, profile, h.x, h.z, segments);
            break;
        }
        case MeshShape::Cone:
            Lathe(b, {{-h.y, 1}, {h.y, 0}}, h.x, h.z, segments);
            Cap(b, h.x, h.z, -h.y, segments);
            break;
        case MeshShape::Wedge: {
            // A ramp rising from the front (-z) edge to the full height at the back.
            Vec3 fl{-h.x, -h.y, -h.z}, fr{h.x, -h.y, -h.z}, bl{-h.x, -h.y, h.z}, br{h.x, -h.y, h.z};
            Vec3 tl{-h.x, h.y, h.z}, tr{h.x, h.y, h.z};
            b.Quad(fl, fr, br, bl);  // bottom
            b.Quad(bl, br, tr, tl);  // back
            b.Quad(fl, fr, tr, tl);  // slope
            b.Triangle(fl, bl, tl, {0, 0}, {1, 0}, {1, 1});
            b.Triangle(fr, br, tr, {0, 0}, {1, 0}, {1, 1});
            break;
        }
    }
    mesh->MakeFlat();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> ProceduralMesh::Shared(const ShapeSettings& s) {
    using Key = std::tuple<int, float, float, float, float, int>;
    // Held even while nothing draws them, so that the next level (and a
    // block's cubes, made in the frame it breaks) find them built. Past
    // kKept shapes, those no one holds are let go.
    constexpr size_t kKept = 1024;
    static std::map<Key, std::shared_ptr<Mesh>> cache;
    Key key{static_cast<int>(s.shape), s.size.x, s.size.y, s.size.z, s.roundness, s.segments};
    std::shared_ptr<Mesh>& held = cache[key];
    if (held) return held;
    held = Make(s);
    std::shared_ptr<Mesh> mesh = held;
    if (cache.size() > kKept) std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; });
    return mesh;
}

}  // namespace dt
