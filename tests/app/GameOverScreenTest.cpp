// What the player sees of a lost level: the game-over panel dims the whole
// screen, its corners too.
#include "platform/render/PngFile.h"
#include "platform/render/Texture.h"
#include "tests/support/TestEngine.h"

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace dt;

TEST(GameOverScreen, TheDimmingCoversTheCorners) {
    test::TempDir dir;
    const std::string script = dir.path() + "/play.jsonl", shot = dir.path() + "/lost.png";
    test::WriteFile(script, R"({"t": 1.0, "do": "click", "bind": "HomePanel.Play"})" "\n");
    // Level 1 left alone after play is lost after some 34 s.
    const std::string run = std::string(DT_BINARY_DIR) + "/app/dinothaw --headless --data-dir " + dir.path() +
                            "/d --assets " + test::GameAssetsDir() + " --script " + script +
                            " --until 36.3 --screenshot 36.2=" + shot + " >/dev/null 2>&1";
    ASSERT_EQ(WEXITSTATUS(std::system(run.c_str())), 0);
    Texture picture;
    std::string error;
    ASSERT_TRUE(PngFile::Read(shot, picture, error)) << error;
    // The backdrop is #1b1b3a at 0x88: whatever lies under it, no channel
    // stays above 255 × (1 − 0x88/255) + 0x3a × 0x88/255, about 150.
    const int w = picture.width, h = picture.height;
    const int corners[4][2] = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
    for (const auto& c : corners) {
        const uint8_t* p = &picture.pixels[(static_cast<size_t>(c[1]) * w + c[0]) * 4];
        EXPECT_LE(std::max({p[0], p[1], p[2]}), 152) << "corner " << c[0] << "," << c[1];
    }
}
