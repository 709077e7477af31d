#include "platform/fracture/ConvexCell.h"

#include <algorithm>
#include <cmath>

namespace dt {

namespace {
// The crossing of an edge with the plane, computed from the edge's ends in
// a fixed order, so that the two faces sharing the edge get the same point.
DVec3 Crossing(const DVec3& a, double da, const DVec3& b, double db) {
    bool swap = a.x != b.x ? a.x > b.x : a.y != b.y ? a.y > b.y : a.z > b.z;
    if (swap) return Crossing(b, db, a, da);
    return a + (b - a) * (da / (da - db));
}

// glm::length(d) <= limit, decided the same way: a length is never below the
// size of any of its components, so most far points need no square root.
bool Within(const DVec3& d, double limit) {
    if (std::abs(d.x) > limit || std::abs(d.y) > limit || std::abs(d.z) > limit) return false;
    return glm::length(d) <= limit;
}

void AddUnique(std::vector<DVec3>& points, const DVec3& p, double tolerance) {
    for (const DVec3& q : points)
        if (Within(q - p, tolerance)) return;
    points.push_back(p);
}

// Drops corners that repeat their neighbour, which cuts through corners leave.
void RemoveRepeats(std::vector<DVec3>& corners, double tolerance) {
    size_t kept = 0;
    for (const DVec3& p : corners)
        if (kept == 0 || !Within(corners[kept - 1] - p, tolerance)) corners[kept++] = p;
    while (kept > 1 && Within(corners[kept - 1] - corners[0], tolerance)) --kept;
    corners.resize(kept);
}

// Working lists of Clip, one set per thread, so cutting does not allocate.
struct Scratch {
    std::vector<double> dist;
    std::vector<DVec3> cap, cut;
    std::vector<std::pair<double, DVec3>> around;
};
thread_local Scratch t_scratch;
}  // namespace

ConvexCell::Face& ConvexCell::SpareFace() {
    if (count_ == faces_.size()) faces_.emplace_back();
    return faces_[count_];
}

void ConvexCell::SetBox(const DVec3& lo, const DVec3& hi) {
    tolerance_ = 1e-6 * glm::length(hi - lo);  // meshes come in single precision
    auto corner = [&](int i) { return DVec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z); };
    // Corner indices of each side, counter-clockwise seen from outside.
    const int sides[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    const DVec3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    count_ = 0;
    for (int s = 0; s < 6; ++s) {
        Face& f = SpareFace();
        f.corners.clear();
        for (int c : sides[s]) f.corners.push_back(corner(c));
        f.normal = normals[s];
        f.kind = FaceKind::Outer;
        ++count_;
    }
}

bool ConvexCell::Clip(const DVec3& normal, double offset, FaceKind kind) {
    const double tol = tolerance_;
    bool cuts = false;
    for (const Face& f : faces()) {
        for (const DVec3& p : f.corners)
            if (glm::dot(normal, p) - offset > tol) {
                cuts = true;
                break;
            }
        if (cuts) break;
    }
    if (!cuts) return false;

    Scratch& scratch = t_scratch;
    std::vector<DVec3>& cap = scratch.cap;
    std::vector<double>& dist = scratch.dist;
    cap.clear();
    bool capExists = false;  // a face already lies in the cutting plane
    size_t kept = 0;
    for (size_t r = 0; r < count_; ++r) {
        Face& f = faces_[r];
        dist.resize(f.corners.size());
        bool anyIn = false, anyOut = false, allOn = true;
        for (size_t i = 0; i < f.corners.size(); ++i) {
            dist[i] = glm::dot(normal, f.corners[i]) - offset;
            anyIn |= dist[i] < -tol;
            anyOut |= dist[i] > tol;
            allOn &= std::abs(dist[i]) <= tol;
        }
        bool keep;
        if (allOn) {
            // Lies in the plane: it stays only if it faces outwards of what is kept.
            keep = glm::dot(f.normal, normal) > 0;
            capExists |= keep;
        } else if (!anyIn || !anyOut) {
            // Wholly outside or wholly inside; corners on the plane border the cut.
            keep = !anyOut;
            for (size_t i = 0; i < f.corners.size(); ++i)
                if (std::abs(dist[i]) <= tol) AddUnique(cap, f.corners[i], tol);
        } else {
            std::vector<DVec3>& cut = scratch.cut;
            cut.clear();
            const size_t n = f.corners.size();
            for (size_t i = 0; i < n; ++i) {
                const DVec3& a = f.corners[i];
                const DVec3& b = f.corners[(i + 1) % n];
                double da = dist[i], db = dist[(i + 1) % n];
                if (da <= tol) {
                    cut.push_back(a);
                    if (da >= -tol) AddUnique(cap, a, tol);
                }
                if ((da < -tol && db > tol) || (da > tol && db < -tol)) {
                    DVec3 x = Crossing(a, da, b, db);
                    cut.push_back(x);
                    AddUnique(cap, x, tol);
                }
            }
            RemoveRepeats(cut, tol);
            keep = cut.size() >= 3;
            if (keep) f.corners.swap(cut);  // both keep their memory for the next cut
        }
        if (keep) {
            if (kept != r) std::swap(faces_[kept], f);
            ++kept;
        }
    }
    count_ = kept;  // the dropped faces stay behind as spares

    if (!capExists && cap.size() >= 3) {
        // Order the cut's corners around their middle, counter-clockwise about the normal.
        DVec3 mid(0.0);
        for (const DVec3& p : cap) mid += p;
        mid /= static_cast<double>(cap.size());
        DVec3 u = glm::normalize(std::abs(normal.x) < 0.9 ? glm::cross(normal, DVec3(1, 0, 0))
                                                           : glm::cross(normal, DVec3(0, 1, 0)));
        DVec3 v = glm::cross(normal, u);
        auto& around = scratch.around;
        around.clear();
        for (const DVec3& p : cap) around.emplace_back(std::atan2(glm::dot(p - mid, v), glm::dot(p - mid, u)), p);
        std::sort(around.begin(), around.end(), [](auto& a, auto& b) { return a.first < b.first; });
        Face& f = SpareFace();
        f.normal = normal;
        f.kind = kind;
        f.corners.clear();
        for (auto& [angle, p] : around) f.corners.push_back(p);
        RemoveRepeats(f.corners, tol);
        if (f.corners.size() >= 3) ++count_;
    }
    if (IsEmpty()) count_ = 0;
    return true;
}

double ConvexCell::Volume() const {
    double six = 0.0;
    for (const Face& f : faces())
        for (size_t i = 1; i + 1 < f.corners.size(); ++i)
            six += glm::dot(f.corners[0], glm::cross(f.corners[i], f.corners[i + 1]));
    return six / 6.0;
}

DVec3 ConvexCell::Centroid() const {
    if (IsEmpty()) return DVec3(0.0);
    DVec3 ref(0.0);
    size_t count = 0;
    for (const Face& f : faces())
        for (const DVec3& p : f.corners) {
            ref += p;
            ++count;
        }
    ref /= static_cast<double>(count);
    // Sum of the tetrahedra from an inner point to every triangle of the surface.
    DVec3 weighted(0.0);
    double total = 0.0;
    for (const Face& f : faces())
        for (size_t i = 1; i + 1 < f.corners.size(); ++i) {
            const DVec3 &a = f.corners[0], &b = f.corners[i], &c = f.corners[i + 1];
            double v = glm::dot(a - ref, glm::cross(b - ref, c - ref));
            weighted += v * (ref + a + b + c) * 0.25;
            total += v;
        }
    return total > 0 ? weighted / total : ref;
}

double ConvexCell::Reach(const DVec3& p) const {
    double far = 0.0;
    for (const Face& f : faces())
        for (const DVec3& q : f.corners) {
            DVec3 d = q - p;
            far = std::max(far, glm::dot(d, d));
        }
    return std::sqrt(far);
}

}  // namespace dt
