// Shortest walks on the ground (x, z seen from above) around box-shaped
// obstacles. Each obstacle is grown by the walker's radius, so the walker is
// a point; a shortest walk then bends only at corners of the grown boxes,
// and the search runs over those corners alone (a visibility graph, searched
// with A*). Buffers are kept between searches.
#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace dt {

class Pathfinder {
public:
    struct Box {
        Vec2 min, max;
    };

    // The obstacles of the next searches, as boxes on the ground.
    void ClearObstacles();
    void AddObstacle(Vec2 min, Vec2 max);
    size_t obstacleCount() const { return boxes_.size(); }

    // The points to walk through from `from` to `to` (to is the last one);
    // false when no walk exists. Boxes that hold `from` or `to` do not block
    // (the walker may stand in the margin of an obstacle it just left).
    bool Find(Vec2 from, Vec2 to, float radius, std::vector<Vec2>& path);
    // The length of a walk from `from` through path.
    static float Length(Vec2 from, const std::vector<Vec2>& path);
    // Whether a walker of this radius stands clear of every obstacle at p.
    bool Free(Vec2 p, float radius) const;
    // Whether the straight walk from a to b touches no grown obstacle.
    bool Clear(Vec2 a, Vec2 b, float radius) const;

private:
    bool Blocks(const Box& grown, Vec2 a, Vec2 b) const;
    bool Visible(Vec2 a, Vec2 b) const;
    void Grow(float radius, Vec2 from, Vec2 to);

    std::vector<Box> boxes_;
    // Per search: the grown boxes in the way, the nodes and the A* records.
    std::vector<Box> grown_;
    std::vector<Vec2> nodes_;
    std::vector<float> cost_;
    std::vector<int> parent_;
    std::vector<char> closed_;
};

}  // namespace dt
