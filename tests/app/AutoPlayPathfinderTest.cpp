// The bot's walks on the ground: straight when nothing is in the way, round
// the corners of what is, and none into a closed pen.
#include "app/autoplay/Pathfinder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace dt;

namespace {
constexpr float kRadius = 0.5f;

// A wall across the way from x −3 to 3 at z 0, and a pen round (10, 10).
Pathfinder Arena() {
    Pathfinder p;
    p.AddObstacle({-3.0f, -0.2f}, {3.0f, 0.2f});
    p.AddObstacle({8.0f, 8.0f}, {12.0f, 8.4f});
    p.AddObstacle({8.0f, 11.6f}, {12.0f, 12.0f});
    p.AddObstacle({8.0f, 8.0f}, {8.4f, 12.0f});
    p.AddObstacle({11.6f, 8.0f}, {12.0f, 12.0f});
    return p;
}
}  // namespace

TEST(AutoPlayPathfinder, WalksStraightOrRoundTheCornersOfWhatIsInTheWay) {
    Pathfinder p = Arena();
    struct Case {
        Vec2 from, to;
        bool found;
        float length;  // of the shortest walk; 0: not checked
    } cases[] = {
        {{-5, -2}, {5, -2}, true, 10.0f},  // nothing in the way
        // Round the wall's right end, whose corners grown by the radius are (3.5, ±0.7).
        {{2, -3}, {2, 3}, true, 2 * glm::length(Vec2(1.5f, 2.3f)) + 1.4f},
        {{0, -0.6f}, {0, 3}, true, 0.0f},  // starting in the wall's margin
        {{0, -3}, {10, 10}, false, 0.0f},  // into the closed pen
    };
    std::vector<Vec2> path;
    for (const Case& c : cases) {
        ASSERT_EQ(p.Find(c.from, c.to, kRadius, path), c.found) << c.from.x << "," << c.from.y;
        if (!c.found) continue;
        EXPECT_EQ(path.back(), c.to);
        if (c.length > 0) {
            EXPECT_NEAR(Pathfinder::Length(c.from, path), c.length, 0.02f);
        }
        // Every leg keeps clear of the grown obstacles (those the walk starts in aside).
        Vec2 at = c.from;
        for (Vec2 next : path) {
            EXPECT_TRUE(p.Clear(at, next, kRadius)) << at.x << "," << at.y << " to " << next.x << "," << next.y;
            at = next;
        }
    }
}

TEST(AutoPlayPathfinder, KnowsWhereAWalkerFits) {
    Pathfinder p = Arena();
    EXPECT_TRUE(p.Free({0, 1.0f}, kRadius));
    EXPECT_FALSE(p.Free({0, 0.6f}, kRadius)) << "within the radius of the wall";
    EXPECT_FALSE(p.Free({10, 10}, 2.0f)) << "too big for the pen";
    EXPECT_TRUE(p.Free({10, 10}, kRadius));
}
