// The game's one seeded source of random numbers.
#pragma once

#include <cstdint>

namespace dt {

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform over a .. b-1; a when b <= a.
    static int Range(int a, int b);
    // Uniform over the closed range [a, b].
    static float Range(float a, float b);
    static float value();  // [0, 1]
    static uint64_t NextBits();

private:
    static inline uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace dt
