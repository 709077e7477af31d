// Version-4 identifiers: their text form and their randomness.
#include "platform/core/Random.h"
#include "platform/services/Guid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

using namespace dt;

TEST(Guids, TextIsVersion4AndDrawsRepeatWithTheSeed) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    Random::Seed(7);
    std::set<std::string> seen;
    std::vector<std::string> first;
    for (int i = 0; i < 200; ++i) {
        std::string text = Guid::NewGuid().ToString();
        EXPECT_TRUE(std::regex_match(text, form)) << text;
        seen.insert(text);
        first.push_back(text);
    }
    EXPECT_EQ(seen.size(), 200u);
    // Seeding again with 7 must bring back the same 200 texts in the same order, which is why the
    // first loop kept them in a vector beside the set.
    Random::Seed(7);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Guid::NewGuid().ToString(), first[size_t(i)]);
}

TEST(Guids, TextShowsTheBytesInOrder) {
    Guid g;
    // 17 is 0x11, so byte i shows the hex digit i twice: byte 1 is 0x11, byte 10 is 0xaa, and byte
    // 15 is 255, which still fits.
    for (uint8_t i = 0; i < 16; ++i) g.bytes[i] = static_cast<uint8_t>(i * 17);
    EXPECT_EQ(g.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
}
