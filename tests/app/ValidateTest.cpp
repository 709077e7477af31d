// dinothaw validate FILE…: prints each error with file and path, exits non-zero.
#include "tests/support/TestEngine.h"

#include <cstdio>
#include <cstdlib>

// Writes small object files, runs the built validate command on several at once and searches its
// combined output for each file's name followed by the JSON path of its error. The output is read
// to its end before the pipe is closed, and closing it yields the exit status. One bad file among
// good ones is enough for exit code 1, and the files after a bad one must still be reported.
TEST(Validate, PrintsErrorsAndExitsNonZero) {
    dt::test::TempDir dir;
    std::string good = dir.path() + "/good.json", bad = dir.path() + "/bad.json";
    dt::test::WriteFile(good, R"({"objects": [{"name": "A", "children": [{"template": "templates/Lamp.json", "name": "B"}]}]})");
    dt::test::WriteFile(bad, R"({"objects": [{"name": "A", "children": [{"name": "B", "lable": "x"}]}]})");
    // popen reads standard output only, so 2>&1 brings the errors into the same pipe.
    std::string cmd = std::string(DT_BINARY_DIR) + "/app/dinothaw validate --assets " + dt::test::FixturesDir() +
                      " " + good + " " + bad + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(out.find(good + ": ok"), std::string::npos) << out;
    EXPECT_NE(out.find(bad + ": /objects/0/children/0/lable: unknown key"), std::string::npos) << out;
}

namespace {
// Objects nested as children of each other, depth levels deep.
std::string NestedChildren(int depth) {
    // Opens all levels first and then closes them. Depth 2 gives {"objects": [{"name": "N",
    // "children": [{"name": "N", "children": []}]}]}, the innermost list being empty.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}
}  // namespace

// Files an attacker or a broken disk could hand over: each is an error that
// names the file and the JSON path, and validate goes on to the next file.
TEST(Validate, OutOfRangeNumbersDeepNestingAndPathsOutOfTheFolderAreErrors) {
    dt::test::TempDir dir;
    // The numbers sit on either side of a limit: 1e400 is too big for a double and counts as bad
    // JSON, while 1e39 fits a double but not a float and is out of range. Likewise
    // 18446744073709551615 is the largest unsigned 64-bit number, and the longer one fits no
    // 64-bit integer.
    struct Case {
        std::string json;
        std::string expected;  // after the file's name
    } cases[] = {
        {R"({"objects": [{"name": "A", "position": [0, 1e400, 0]}]})", ": /objects/0/position/1: bad JSON"},
        {R"({"objects": [{"name": "A", "scale": -1e400}]})", ": /objects/0/scale: bad JSON"},
        {R"({"objects": [{"name": "A", "scale": 1e39}]})", ": /objects/0/scale: number out of range"},
        {R"({"objects": [{"name": "A", "layer": 18446744073709551615}]})", ": /objects/0/layer: number out of range"},
        {R"({"objects": [{"name": "A", "layer": 123456789012345678901234567890}]})",
         ": /objects/0/layer: expected a whole number"},
        {R"({"objects": [{"name": "S", "components": [{"type": "SaveFile", "dataPath": "/../x"}]}]})",
         ": /objects/0/components/0/dataPath: must name a file inside the data folder"},
        {R"({"objects": [{"name": "S", "components": [{"type": "SaveFile", "dataPath": "/a/./b"}]}]})",
         ": /objects/0/components/0/dataPath: must name a file inside the data folder"},
        {NestedChildren(300), ": /objects/0" + [] {
             // The expected path is the outermost object followed by 256 steps down, so the error
             // is placed at the children list of the last object allowed.
             std::string p;
             for (int i = 0; i < 256; ++i) p += "/children/0";
             return p;
         }() + "/children: children nested deeper than 256 levels"},
        {NestedChildren(20000), ": /objects/0/children/0"},  // the rest of the path, then "nested deeper than"
    };
    std::string cmd = std::string(DT_BINARY_DIR) + "/app/dinothaw validate --assets " + dt::test::FixturesDir();
    std::vector<std::string> files;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The index in the name ties each message to its case, as all files go to one command and
        // their output is mixed together.
        files.push_back(dir.path() + "/bad" + std::to_string(i) + ".json");
        dt::test::WriteFile(files.back(), cases[i].json);
        cmd += " " + files.back();
    }
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    // WEXITSTATUS means something only after a normal exit. If the shell itself turns a crash into
    // an exit code, that code is above 128 and the next check catches it.
    ASSERT_TRUE(WIFEXITED(status)) << "validate must not crash";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(out.find(files[i] + cases[i].expected), std::string::npos) << cases[i].expected << "\n" << out.substr(0, 2000);
    // This is the other depth limit. 300 objects make 602 nested brackets, which stay below 1024
    // and reach the check on children; 20000 objects make 40002 and go past it.
    EXPECT_NE(out.find("nested deeper than 1024 levels"), std::string::npos);
}
