/*
 * Fills sixteen bytes from two 64-bit random draws, fixes the version and variant bits, and prints
 * them as lowercase hex.
 */
#include "platform/services/Guid.h"

#include "platform/core/Random.h"

namespace dt {

Guid Guid::NewGuid() {
    Guid g;
    for (int half = 0; half < 2; ++half) {
        uint64_t bits = Random::NextBits();
        for (int i = 0; i < 8; ++i) g.bytes[half * 8 + i] = static_cast<uint8_t>(bits >> (i * 8));
    }
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0f) | 0x40);  // version 4
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3f) | 0x80);  // the standard variant
    return g;
}

std::string Guid::ToString() const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 group the digits 8-4-4-4-12, which with four dashes
        // makes the 36 characters reserved.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace dt
