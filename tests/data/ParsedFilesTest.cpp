// A file the scene prefetch expects to parse on a worker: a load waits for a
// parse under way, takes over one not begun, and never waits for one it took
// over, even when its own parse of the text fails.
#include "platform/data/ParsedFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>

using namespace dt;

class ParsedFilesTest : public ::testing::Test {
protected:
    void TearDown() override { ParsedFiles::Forget(); }
};

TEST_F(ParsedFilesTest, AParseNotBegunIsTakenOverAndNeverWaitedFor) {
    auto parse = ParsedFiles::Expect("a.json");
    ASSERT_TRUE(parse);
    EXPECT_FALSE(ParsedFiles::Expect("a.json")) << "expected once";
    EXPECT_EQ(ParsedFiles::Find("a.json", "{"), nullptr) << "the load parses it itself";
    EXPECT_EQ(ParsedFiles::Find("a.json", "{"), nullptr) << "and finds nothing to wait for after its parse failed";
    EXPECT_FALSE(ParsedFiles::Begin(*parse)) << "the worker leaves it";
    ParsedFiles::Finish(*parse);
}

TEST_F(ParsedFilesTest, AParseUnderWayIsWaitedForAndUsedOnlyForTheSameText) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    GTEST_SKIP() << "a build without threads parses nothing ahead";
#endif
    for (const char* loaded : {R"({"n": 1})", R"({"n": 2})"}) {
        auto parse = ParsedFiles::Expect("a.json");
        ASSERT_TRUE(parse);
        ASSERT_TRUE(ParsedFiles::Begin(*parse));
        std::thread worker([&] {
            ParsedFiles::Keep("a.json", R"({"n": 1})", std::make_shared<const nlohmann::json>(nlohmann::json{{"n", 1}}));
            ParsedFiles::Finish(*parse);
        });
        auto doc = ParsedFiles::Find("a.json", loaded);
        worker.join();
        if (std::string(loaded) == R"({"n": 1})") {
            ASSERT_TRUE(doc) << loaded;
            EXPECT_EQ((*doc)["n"], 1);
        } else {
            EXPECT_EQ(doc, nullptr) << "a text changed since: parsed again";
        }
        ParsedFiles::Forget();
    }
}
