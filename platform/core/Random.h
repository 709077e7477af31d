// The game's one seeded source of random numbers.
#pragma once

#include <cstdint>

namespace dt {

// One stream of numbers; the game's shared one is Random's. A cosmetic draw
// (a tint, a shake) takes its own stream so the game's sequence stays as it was.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed) { Seed(seed); }
    void Seed(uint64_t seed) { state_ = seed * 0x2545F4914F6CDD1DULL + 1; }
    int Range(int a, int b);
    float Range(float a, float b);
    float value();
    uint64_t NextBits();

private:
    friend class Random;
    RandomStream() = default;
    uint64_t state_ = 0x853c49e6748fea9bULL;
};

class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform over a .. b-1; a when b <= a.
    static int Range(int a, int b);
    // Uniform over the closed range [a, b].
    static float Range(float a, float b);
    static float value();  // [0, 1]
    static uint64_t NextBits();
    // The stream for looks that must not change the game's sequence; Seed
    // seeds it too, so a seeded run looks the same every time.
    static RandomStream& Cosmetic();

private:
    static inline RandomStream shared_;
    static inline RandomStream cosmetic_{0x636f736d65746963ULL};
};

}  // namespace dt
