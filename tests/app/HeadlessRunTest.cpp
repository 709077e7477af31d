// The headless runner: same seed and script, same trace, byte for byte.
#include "app/HeadlessRunner.h"
#include "tests/support/TestEngine.h"

#include <cstdlib>

using namespace dt;

namespace {
// Plays the Walkers scene with the walking script in process and returns the text of its trace.
// The name keeps the data folder and trace of each run apart, so runs sharing one TempDir do not
// read each other's saved preferences. A failed run is reported, but its text is still returned to
// the caller.
std::string RunOnce(const test::TempDir& dir, uint64_t seed, const std::string& name) {
    Options o;
    o.headless = true;
    o.assetsDir = test::FixturesDir();
    o.dataDir = dir.path() + "/data-" + name;
    o.seed = seed;
    o.scene = "Walkers";
    o.scriptFile = test::FixturesDir() + "/walk.script.jsonl";
    o.traceFile = dir.path() + "/" + name + ".jsonl";
    EXPECT_EQ(HeadlessRunner(o).Run(), 0);
    return test::ReadFile(o.traceFile);
}
}  // namespace

TEST(HeadlessRun, SameSeedAndScriptGiveTheSameTrace) {
    test::TempDir dir;
    // The third run differs from the first only in its seed and names. Without it, a runner that
    // ignored the seed would pass the test for equality.
    std::string a = RunOnce(dir, 42, "a"), b = RunOnce(dir, 42, "b"), c = RunOnce(dir, 43, "c");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c) << "the seed drives the random source";
    EXPECT_EQ(a.substr(0, a.find('\n')), R"({"t":0.000,"f":0,"ev":"scene","name":"Walkers"})");
    EXPECT_NE(a.find(R"({"t":0.000,"f":0,"ev":"active","path":"Herd","on":true})"), std::string::npos);
    EXPECT_NE(a.find(R"(,"ev":"pref","key":"reports","value":2})"), std::string::npos);
    EXPECT_NE(a.find(R"(,"ev":"log","level":"info","text":"W1 at )"), std::string::npos);
    // Together with the search for value 2 above, this pins down the end of the run: the second
    // report is saved and a third never comes.
    EXPECT_EQ(a.find("reports\",\"value\":3"), std::string::npos) << "quit at 2.6 s";
}

TEST(HeadlessRun, BadCommandLinesAndScriptsAreRefused) {
    test::TempDir dir;
    std::string bin = std::string(DT_BINARY_DIR) + "/app/dinothaw";
    // Valid JSON with an unknown action, so the refusal has to come from reading the script's
    // meaning and not from parsing the line.
    test::WriteFile(dir.path() + "/bad.jsonl", "{\"t\": 1, \"do\": \"fly\"}\n");
    // Options that work, used by the one case that must succeed. It shows that the program starts
    // at all, without which the refusals would prove little.
    std::string plain = " --data-dir " + dir.path() + "/d --assets " + test::FixturesDir() + " --scene Plain";
    struct Case {
        std::string args;
        bool ok;
    } cases[] = {
        {"--headless --until -3", false},
        {"--headless --seed banana", false},
        {"--headless --screenshot 1.0", false},
        {"--headless --script " + dir.path() + "/bad.jsonl", false},
        {"--headless --data-dir " + dir.path() + "/d --assets " + test::FixturesDir() + " --scene Nowhere", false},
        {"--headless --until 0.5" + plain, true},
    };
    for (const Case& c : cases) {
        int status = std::system((bin + " " + c.args + " >/dev/null 2>&1").c_str());
        EXPECT_EQ(WEXITSTATUS(status) == 0, c.ok) << c.args;
    }
}
