// dinothaw's command line: what goes to standard output and standard error,
// and the exit code, for help, the version, usage errors, validate and the
// sounds' export.
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace dt;

// Runs the built program through the shell, with standard output and standard error sent to
// separate files that are read back and compared. A table of command lines fixes the exit code and
// the start and end of each text, leaving the wording between them free. The second test exports
// the sounds and looks at the header bytes of a few of the written files.
TEST(CommandLine, ExitCodesAndWhereTheTextGoes) {
    test::TempDir dir;
    const std::string bad = dir.path() + "/bad.json";
    // Well-formed JSON with a misspelt key: the command line is fine and the file is not, so
    // validate ends with 1 instead of the 2 of a usage error.
    test::WriteFile(bad, R"({"objects": [{"name": "A", "lable": "x"}]})");
    const std::string hint = "Run 'dinothaw --help' for the options.\n";
    struct Case {
        std::string args;
        int code;
        std::string outStart;    // the start of standard output, empty for every failure
        std::string errorStart;  // the start of standard error
        std::string errorEnd;    // its end
    } cases[] = {
        {"--version", 0, "dinothaw 0.1\n", "", ""},
        {"--help", 0, "Dino Thaw: ", "", ""},
        {"--bogus", 2, "", "dinothaw: ", hint},
        {"--headless --seed banana", 2, "", "dinothaw: ", hint},
        {"--headless --until -3", 2, "", "dinothaw: --until: expected 0 or more seconds, got -3\n", hint},
        {"--headless --until 1e400", 2, "", "dinothaw: --until: expected 0 or more seconds, got 1e400\n", hint},
        {"--headless --autoplay --levels 0", 2, "", "dinothaw: --levels: expected 1 or more levels, got 0\n", hint},
        {"--headless --screenshot 1.0", 2, "", "dinothaw: --screenshot: ", hint},
        {"validate", 2, "", "dinothaw: ", hint},
        {"validate --assets " + test::FixturesDir() + " " + bad, 1, "", bad + ": /objects/0/lable: ", "\n"},
        {"sounds", 2, "", "dinothaw: ", hint},
        {"sounds " + dir.path() + "/nowhere", 1, "", "dinothaw: " + dir.path() + "/nowhere/", "\n"},
    };
    // All cases share these two files. The shell's > empties them before each command, so no text
    // is left over from the case before.
    const std::string out = dir.path() + "/out.txt", err = dir.path() + "/err.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        int status = std::system((std::string(DT_BINARY_DIR) + "/app/dinothaw " + c.args + " >" + out + " 2>" + err).c_str());
        EXPECT_EQ(WEXITSTATUS(status), c.code);
        const std::string o = test::ReadFile(out), e = test::ReadFile(err);
        // An expected start that is empty matches any text, so the next two checks ask separately
        // for the stream that must stay empty.
        EXPECT_EQ(o.substr(0, c.outStart.size()), c.outStart) << o;
        EXPECT_TRUE(c.code == 0 || o.empty()) << "a failure prints nothing on standard output: " << o;
        EXPECT_TRUE(c.code != 0 || e.empty()) << "help and the version print nothing on standard error: " << e;
        EXPECT_EQ(e.substr(0, c.errorStart.size()), c.errorStart) << e;
        // Guards the subtraction below, which is unsigned: with an empty text and the 39-character
        // hint it would wrap round to a huge position and substr would throw.
        ASSERT_GE(e.size(), c.errorEnd.size()) << e;
        EXPECT_EQ(e.substr(e.size() - c.errorEnd.size()), c.errorEnd) << e;
        // One line break ends the reason and one ends the hint, so a reason spread over two lines
        // would count 3 and fail.
        EXPECT_TRUE(c.code != 2 || std::count(e.begin(), e.end(), '\n') == 2) << "the reason and the hint: " << e;
    }
}

TEST(CommandLine, TheSoundsAreWrittenAsWavFilesOneAName) {
    test::TempDir dir;
    const std::string out = dir.path() + "/out.txt";
    int status = std::system((std::string(DT_BINARY_DIR) + "/app/dinothaw sounds " + dir.path() + " >" + out).c_str());
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(test::ReadFile(out).find(dir.path() + "/ice.hit.wav: 0.16 s\n"), std::string::npos);
    for (const char* name : {"ice.hit", "coin.tick", "music.home"}) {
        const std::string wav = test::ReadFile(dir.path() + "/" + name + ".wav");
        // A plain WAV header takes 44 bytes, so a longer file holds samples as well.
        ASSERT_GT(wav.size(), 44u) << name;
        EXPECT_EQ(wav.substr(0, 4), "RIFF") << name;
        // Bytes 4 to 7 are skipped because they hold a length that differs from sound to sound.
        // The format name is padded to four characters, hence the space at the end.
        EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ") << name;
    }
}
