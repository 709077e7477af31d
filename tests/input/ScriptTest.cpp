// Script lines that would stall the runner or be read as something else are
// refused as the script is read, with the file, the line and the field.
#include "platform/input/Script.h"

#include <gtest/gtest.h>

using namespace dt;

// Several numbers are picked because a careless conversion would accept them: cut to 32 bits,
// 4294967296 becomes 0 and 4294967297 becomes 1. 1e308 still fits a double and fails the range
// check, while 1e400 does not fit and is refused as bad JSON.
TEST(Script, BadLinesAreRefusedWithFileLineAndField) {
    struct Case {
        const char* line;
        const char* expected;  // the start of the error
    } cases[] = {
        {R"({"t": 1e308, "do": "down", "x": 1, "y": 2})", "s.jsonl:2: /t: expected a time in seconds, 0 to 86400"},
        {R"({"t": 86400.5, "do": "quit"})", "s.jsonl:2: /t: expected a time in seconds"},
        {R"({"t": -1, "do": "quit"})", "s.jsonl:2: /t: expected a time in seconds"},
        {R"({"t": 1e400, "do": "quit"})", "s.jsonl:2: /t: bad JSON"},
        {R"({"t": 1, "do": "down", "x": 1, "y": 2, "finger": 1.5})", "s.jsonl:2: /finger: expected a whole number"},
        {R"({"t": 1, "do": "down", "x": 1, "y": 2, "finger": "a"})", "s.jsonl:2: /finger: expected a whole number"},
        {R"({"t": 1, "do": "down", "x": 1, "y": 2, "finger": 4294967296})", "s.jsonl:2: /finger: expected a whole number"},
        {R"({"t": 1, "do": "down", "x": 1, "y": 2, "finger": -1})", "s.jsonl:2: /finger: expected a whole number"},
        {R"({"t": 1, "do": "quit", "arg": 4294967297})", "s.jsonl:2: /arg: expected a 32-bit whole number"},
        {R"({"t": 1, "do": "quit", "arg": 18446744073709551615})", "s.jsonl:2: /arg: expected a 32-bit whole number"},
        {R"({"t": 1, "do": "quit", "arg": "3"})", "s.jsonl:2: /arg: expected a 32-bit whole number"},
        {R"({"t": 1, "do": "down", "x": 1e300, "y": 2})", "s.jsonl:2: /x: expected a position in pixels"},
        {R"({"t": 1, "do": "quit", "x": [[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]})", "s.jsonl:2: /x/0/0/0/0/0/0/0/0/0/0/0/0/0/0"},
    };
    for (const Case& c : cases) {
        Script script;
        std::string error;
        EXPECT_FALSE(script.Parse("s.jsonl", std::string("{\"t\": 0.5, \"do\": \"quit\"}\n") + c.line + "\n", error))
            << c.line;
        // Only the start is compared, so a case may leave out the end of the message. An error
        // shorter than expected is compared whole and fails.
        EXPECT_EQ(error.substr(0, std::string(c.expected).size()), c.expected) << c.line << "\n" << error;
    }
    Script good;
    std::string error;
    // The limits themselves are accepted: a time of exactly 86400, the largest 32-bit finger
    // number and the lowest 32-bit arg.
    EXPECT_TRUE(good.Parse("s.jsonl", R"({"t": 86400, "do": "down", "x": 1, "y": 2, "finger": 2147483647, "arg": -2147483648})",
                           error))
        << error;
}
