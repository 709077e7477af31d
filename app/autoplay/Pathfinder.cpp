/*
 * Finds the shortest walk by growing each box by the walker's radius and searching over the
 * corners of the grown boxes. Obstacles are stored ungrown, so one set serves searches with
 * different radii. Find tries the straight line first and builds nodes only when that is blocked.
 * It refills buffers kept in the object, so two searches must not run on one object at once; Free
 * and Clear grow boxes as they go and leave those buffers alone.
 */
#include "app/autoplay/Pathfinder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dt {

namespace {
// Corners sit this far outside their box, and walks may graze a box by as
// much, so that a walk along a box's side does not count as entering it.
constexpr float kSlack = 2e-3f;

bool Inside(const Pathfinder::Box& b, Vec2 p) {
    return p.x > b.min.x && p.x < b.max.x && p.y > b.min.y && p.y < b.max.y;
}
}  // namespace

void Pathfinder::ClearObstacles() {
    boxes_.clear();
}

void Pathfinder::AddObstacle(Vec2 min, Vec2 max) {
    // Takes opposite corners in either order; growing and clipping rely on min being at or below
    // max.
    boxes_.push_back({glm::min(min, max), glm::max(min, max)});
}

float Pathfinder::Length(Vec2 from, const std::vector<Vec2>& path) {
    float length = 0.0f;
    for (Vec2 p : path) {
        length += glm::distance(from, p);
        from = p;
    }
    return length;
}

// Grown boxes keep square corners, so this is stricter than a circle. With a box from 0 to 1 on
// both axes and radius 0.45, the point (-0.4, -0.4) is 0.57 from the corner, yet not free.
bool Pathfinder::Free(Vec2 p, float radius) const {
    for (const Box& b : boxes_)
        if (Inside({b.min - radius, b.max + radius}, p)) return false;
    return true;
}

bool Pathfinder::Clear(Vec2 a, Vec2 b, float radius) const {
    for (const Box& box : boxes_) {
        Box grown{box.min - radius, box.max + radius};
        if (!Inside(grown, a) && !Inside(grown, b) && Blocks(grown, a, b)) return false;
    }
    return true;
}

// Whether the segment a–b passes through the box shrunk by the slack
// (Liang–Barsky clipping of the segment against the box's slabs).
bool Pathfinder::Blocks(const Box& box, Vec2 a, Vec2 b) const {
    float enter = 0.0f, leave = 1.0f;
    const Vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = box.min[axis] + kSlack, hi = box.max[axis] - kSlack;
        // Nearly parallel to this slab: dividing would blow up, so the segment either misses the
        // box or is not limited by this axis.
        if (std::fabs(d[axis]) < 1e-9f) {
            if (a[axis] <= lo || a[axis] >= hi) return false;
            continue;
        }
        // The fractions of the segment where it crosses the slab. Going from x 0 to 4 past a box
        // from 1 to 3, the slack gives 0.2505 and 0.7495.
        float t0 = (lo - a[axis]) / d[axis], t1 = (hi - a[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter >= leave) return false;
    }
    return true;
}

bool Pathfinder::Visible(Vec2 a, Vec2 b) const {
    for (const Box& box : grown_)
        if (Blocks(box, a, b)) return false;
    return true;
}

void Pathfinder::Grow(float radius, Vec2 from, Vec2 to) {
    grown_.clear();
    for (const Box& b : boxes_) {
        Box g{b.min - radius, b.max + radius};
        if (!Inside(g, from) && !Inside(g, to)) grown_.push_back(g);
    }
}

bool Pathfinder::Find(Vec2 from, Vec2 to, float radius, std::vector<Vec2>& path) {
    path.clear();
    Grow(radius, from, to);
    if (Visible(from, to)) {
        path.push_back(to);
        return true;
    }
    nodes_.clear();
    // The search relies on this order: node 0 is the start and node 1 the goal.
    nodes_.push_back(from);
    nodes_.push_back(to);
    for (const Box& g : grown_) {
        const Vec2 corners[4] = {{g.min.x - kSlack, g.min.y - kSlack},
                                 {g.max.x + kSlack, g.min.y - kSlack},
                                 {g.max.x + kSlack, g.max.y + kSlack},
                                 {g.min.x - kSlack, g.max.y + kSlack}};
        for (Vec2 c : corners)
            if (std::none_of(grown_.begin(), grown_.end(), [c](const Box& other) { return Inside(other, c); }))
                nodes_.push_back(c);
    }
    const size_t n = nodes_.size();
    constexpr float kUnseen = std::numeric_limits<float>::infinity();
    cost_.assign(n, kUnseen);
    parent_.assign(n, -1);
    closed_.assign(n, 0);
    cost_[0] = 0.0f;
    for (;;) {
        // The open node with the lowest cost plus straight distance to go.
        int best = -1;
        float bestScore = kUnseen;
        for (size_t i = 0; i < n; ++i) {
            if (closed_[i] || cost_[i] == kUnseen) continue;
            float score = cost_[i] + glm::distance(nodes_[i], to);
            if (score < bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        if (best < 0) return false;
        // The goal's cost is final only once it is picked here, not when first reached, as a
        // shorter way may still turn up.
        if (best == 1) break;
        closed_[best] = 1;
        const Vec2 at = nodes_[best];
        for (size_t i = 1; i < n; ++i) {
            if (closed_[i]) continue;
            float through = cost_[best] + glm::distance(at, nodes_[i]);
            if (through < cost_[i] && Visible(at, nodes_[i])) {
                cost_[i] = through;
                parent_[i] = best;
            }
        }
    }
    // Parents lead from the goal back to node 0, which is left out of the path.
    for (int i = 1; i > 0; i = parent_[i]) path.push_back(nodes_[i]);
    std::reverse(path.begin(), path.end());
    return true;
}

}  // namespace dt
