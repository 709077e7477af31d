// The one seeded random source: its ranges and its seeds.
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace dt;

// With only four possible integers, 2000 draws make a missing one practically impossible, so the
// count of 4 shows that 3 is reached and 7 is not.
TEST(RandomDraws, RangesAndSeeds) {
    Random::Seed(7);
    std::set<int> ints;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        ints.insert(v);
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(ints.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // Seeding again restarts the sequence, so the first draw repeats.
    Random::Seed(7);
    int a = Random::Range(0, 1000000);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}
