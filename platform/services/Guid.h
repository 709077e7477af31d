// Random globally unique identifiers (version 4) and their text form,
// "3f2b8c1e-9d4a-4c6b-8e2f-0a1b2c3d4e5f". They come from the game's seeded
// random source, so a run with the same seed makes the same ones.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dt {

struct Guid {
    std::array<uint8_t, 16> bytes{};

    static Guid NewGuid();
    // 32 lower-case hex digits in groups of 8-4-4-4-12.
    std::string ToString() const;
    bool operator==(const Guid&) const = default;
};

}  // namespace dt
