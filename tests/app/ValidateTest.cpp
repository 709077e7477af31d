// dinothaw validate FILE…: prints each error with file and path, exits non-zero.
#include "tests/support/TestEngine.h"

#include <cstdio>
#include <cstdlib>

TEST(Validate, PrintsErrorsAndExitsNonZero) {
    dt::test::TempDir dir;
    std::string good = dir.path() + "/good.json", bad = dir.path() + "/bad.json";
    dt::test::WriteFile(good, R"({"objects": [{"name": "A", "children": [{"template": "templates/Lamp.json", "name": "B"}]}]})");
    dt::test::WriteFile(bad, R"({"objects": [{"name": "A", "children": [{"name": "B", "lable": "x"}]}]})");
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
