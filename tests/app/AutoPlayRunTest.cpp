// The runner's autoplay: the same seed plays the same game, pictures of its
// moments change nothing, and bad options are refused.
#include "app/HeadlessRunner.h"
#include "platform/render/PngFile.h"
#include "platform/render/Texture.h"
#include "tests/support/TestEngine.h"

#include <cstdlib>
#include <string>

using namespace dt;

// Plays whole autoplayed games with fixed seeds and compares their traces as text. The first test
// runs the game in process through HeadlessRunner; the other two start the built program through
// the shell, so only exit codes and written files come back. Every game that is compared gets its
// own data folder, since progress saved by one run would change the start of the next.
TEST(AutoPlayRun, TheSameSeedPlaysTheSameGame) {
    test::TempDir dir;
    auto run = [&](const std::string& name, bool human) {
        Options o;
        o.headless = true;
        o.autoplay = true;  // without --until: one level, to the next one's home screen
        o.humanPlay = human;
        o.assetsDir = test::GameAssetsDir();
        o.dataDir = dir.path() + "/data-" + name;
        o.seed = 7;
        o.traceFile = dir.path() + "/" + name + ".jsonl";
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda has to
        // return a string.
        EXPECT_EQ(HeadlessRunner(o).Run(), 0);
        return test::ReadFile(o.traceFile);
    };
    for (bool human : {false, true}) {
        SCOPED_TRACE(human ? "a person's play" : "perfect play");
        const std::string mode = human ? "human-" : "perfect-";
        std::string a = run(mode + "a", human), b = run(mode + "b", human);
        // Two empty or broken-off traces would be equal too, so the searches below prove that the
        // level was won and paid out.
        EXPECT_EQ(a, b);
        EXPECT_NE(a.find(R"("kind":"level_completed")"), std::string::npos);
        EXPECT_NE(a.find(R"("key":"Coin")"), std::string::npos) << "it stops only after the payout";
    }
}

TEST(AutoPlayRun, PicturesOfItsMomentsLeaveTheGameAsItWas) {
    test::TempDir dir;
    const std::string bin = std::string(DT_BINARY_DIR) + "/app/dinothaw --headless --autoplay --until 16 --seed 3";
    auto run = [&](const std::string& name, const std::string& shots) {
        std::string trace = dir.path() + "/" + name + ".jsonl";
        // The text in shots is appended as it is, so it must bring its own leading space; an empty
        // one leaves the command unchanged.
        std::string line = bin + " --data-dir " + dir.path() + "/data-" + name + " --trace " + trace + shots;
        EXPECT_EQ(WEXITSTATUS(std::system((line + " >/dev/null 2>&1").c_str())), 0) << line;
        return test::ReadFile(trace);
    };
    const std::string start = dir.path() + "/start.png", dig = dir.path() + "/dig.png";
    std::string plain = run("plain", "");
    std::string shot = run("shot", " --screenshot-on play+0.5=" + start + " --screenshot-on broken=" + dig);
    EXPECT_EQ(plain, shot);
    // Read from the run without pictures: a block does break before the end, so the picture asked
    // for at "broken" has a moment to be taken at.
    ASSERT_NE(plain.find("autoplay: broke "), std::string::npos) << "a block breaks within the run";
    for (const std::string& file : {start, dig}) {
        Texture picture;
        std::string error;
        ASSERT_TRUE(PngFile::Read(file, picture, error)) << error;
        EXPECT_EQ(picture.width, 540);
        EXPECT_EQ(picture.height, 960);
    }
}

TEST(AutoPlayRun, BadAutoplayOptionsAreRefused) {
    test::TempDir dir;
    std::string bin = std::string(DT_BINARY_DIR) + "/app/dinothaw --headless --data-dir " + dir.path();
    // One mistake each: an unknown skill, an unknown moment, a delay that is no number, an empty
    // file name, a moment without autoplay, and zero levels.
    for (const char* args : {"--autoplay=sloppy", "--autoplay --screenshot-on dance=a.png", "--autoplay --screenshot-on won+soon=a.png",
                             "--autoplay --screenshot-on won=", "--screenshot-on won=a.png", "--autoplay --levels 0"}) {
        int status = std::system((bin + " " + args + " >/dev/null 2>&1").c_str());
        EXPECT_NE(WEXITSTATUS(status), 0) << args;
    }
}
