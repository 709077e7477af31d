// Screenshots from the headless runner: the picture the player would see,
// and a run that fails when a screenshot cannot be written.
#include "platform/render/PngFile.h"
#include "platform/render/Texture.h"
#include "tests/support/TestEngine.h"

#include <cstdlib>
#include <string>

using namespace dt;

TEST(HeadlessScreenshots, TheRunnerWritesWhatThePlayerSees) {
    test::TempDir dir;
    std::string bin = std::string(DT_BINARY_DIR) + "/app/dinothaw";
    std::string common = bin + " --headless --scene RenderTest --until 0.6 --data-dir " + dir.path() + "/d";
    int status = std::system((common + " --screenshot 0.5=" + dir.path() + "/shot.png >/dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    Texture shot;
    std::string error;
    ASSERT_TRUE(PngFile::Read(dir.path() + "/shot.png", shot, error)) << error;
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 960);
    status = std::system((common + " --screenshot 0.5=" + dir.path() + "/no/such/dir.png >/dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 3) << "a screenshot that cannot be written fails the run";
}
