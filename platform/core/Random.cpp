#include "platform/core/Random.h"

namespace dt {

// splitmix64: small, fast and the same on every platform, unlike the
// standard library's distributions.
uint64_t RandomStream::NextBits() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int RandomStream::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    // Rejection keeps the draw uniform for any span.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = NextBits();
    while (r >= limit);
    return static_cast<int>(a + static_cast<int64_t>(r % span));
}

float RandomStream::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextBits() >> 40) / static_cast<float>((1u << 24) - 1);
}

float RandomStream::Range(float a, float b) { return a + (b - a) * value(); }

void Random::Seed(uint64_t seed) {
    shared_.Seed(seed);
    cosmetic_.Seed(~seed);
}

uint64_t Random::NextBits() { return shared_.NextBits(); }
int Random::Range(int a, int b) { return shared_.Range(a, b); }
float Random::value() { return shared_.value(); }
float Random::Range(float a, float b) { return shared_.Range(a, b); }
RandomStream& Random::Cosmetic() { return cosmetic_; }

}  // namespace dt
