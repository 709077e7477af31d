// Trace lines stay valid UTF-8 JSON whatever bytes a message quotes.
#include "platform/core/Trace.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace dt;

TEST(TraceText, BytesThatAreNotUtf8AreReplaced) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local list, so it must be taken off again before this test
    // returns.
    Trace::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    struct Case {
        std::string text;
        // The bytes ef bf bd are U+FFFD, the replacement character. Each byte of a broken sequence
        // gets its own: the two bytes left of a cut euro sign become two of them, an encoded
        // surrogate three.
        std::string read;  // as a JSON reader gets it back
    } cases[] = {
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa6\x95", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\xa6\x95"},  // kept
        {"bad \xff byte", "bad \xef\xbf\xbd byte"},
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"lone \x80", "lone \xef\xbf\xbd"},
        {"overlong \xc0\xaf", "overlong \xef\xbf\xbd\xef\xbf\xbd"},
        {"surrogate \xed\xa0\x80", "surrogate \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"too high \xf4\x90\x80\x80", "too high \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {std::string("nul \0 and \x1f", 11), std::string("nul \0 and \x1f", 11)},
    };
    for (const Case& c : cases) Trace::Event("log").Str("text", c.text).Emit();
    Trace::SetSink(nullptr);
    ASSERT_EQ(lines.size(), std::size(cases));
    for (size_t i = 0; i < lines.size(); ++i) {
        // With exceptions turned off, bad JSON comes back as a discarded value, so the failure can
        // show the offending line.
        auto j = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << lines[i];
        EXPECT_EQ(j["text"].get<std::string>(), cases[i].read) << lines[i];
    }
}
