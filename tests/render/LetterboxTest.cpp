// Where the game's 9:16 view sits in windows of any shape, and where a
// pointer lands in it.
#include "platform/render/Letterbox.h"

#include <gtest/gtest.h>

using namespace dt;

// Table-driven checks of Letterbox, which takes a window size and a framebuffer size and derives
// the view rectangle in framebuffer pixels. Pointer positions go through ToView first, and its
// result is handed to Contains or Clamp, so those two work in view pixels from the bottom left.
// The expected numbers pin the rounding as well as the placing.
TEST(Letterbox, TheViewIsTheLargestCentred9By16) {
    struct Case {
        const char* window;
        int ww, wh, fw, fh;
        PixelRect view;
    };
    // At 1600×900 the width 900 × 9 / 16 = 506.25 becomes 506 and the left bar (1600 − 506) / 2 =
    // 547. At 500×1200 the height 888.9 becomes 889, while the bar of 155.5 is cut to 155.
    const Case cases[] = {
        {"portrait 9:16", 540, 960, 540, 960, {0, 0, 540, 960}},
        {"wide: bars at the sides", 1600, 900, 1600, 900, {547, 0, 506, 900}},
        {"tall: bars above and below", 500, 1200, 500, 1200, {0, 155, 500, 889}},
        {"high-DPI: the view in framebuffer pixels", 800, 600, 1600, 1200, {462, 0, 675, 1200}},
        {"minimised: no view", 0, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        Letterbox box(c.ww, c.wh, c.fw, c.fh);
        EXPECT_EQ(box.view(), c.view);
        EXPECT_EQ(box.empty(), c.view.width == 0);
    }
}

TEST(Letterbox, PointerPositionsLandInTheViewFromItsBottomLeft) {
    struct Case {
        const char* where;
        int ww, wh, fw, fh;
        double x, y;  // window units from the top left
        Vec2 inView;
        bool onGame;
    };
    // With high DPI, x = 400 × 2 − 462 = 338 and y = 1200 − 300 × 2 = 600. The first case has y =
    // 960, the view's full height, which already counts as outside.
    const Case cases[] = {
        {"portrait, top left corner", 540, 960, 540, 960, 0, 0, {0, 960}, false},
        {"portrait, near the bottom left", 540, 960, 540, 960, 10, 950, {10, 10}, true},
        {"wide, the view's centre", 1600, 900, 1600, 900, 800, 450, {253, 450}, true},
        {"wide, the left bar", 1600, 900, 1600, 900, 100, 450, {-447, 450}, false},
        {"wide, the right bar", 1600, 900, 1600, 900, 1500, 450, {953, 450}, false},
        {"tall, the top bar", 500, 1200, 500, 1200, 250, 100, {250, 945}, false},
        {"tall, just inside the bottom", 500, 1200, 500, 1200, 250, 1040, {250, 5}, true},
        {"high-DPI: units are scaled to pixels", 800, 600, 1600, 1200, 400, 300, {338, 600}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Letterbox box(c.ww, c.wh, c.fw, c.fh);
        Vec2 p = box.ToView(c.x, c.y);
        EXPECT_NEAR(p.x, c.inView.x, 1e-3f);
        EXPECT_NEAR(p.y, c.inView.y, 1e-3f);
        EXPECT_EQ(box.Contains(p), c.onGame);
    }
}

TEST(Letterbox, ADragThatLeavesTheViewStopsAtItsEdge) {
    Letterbox box(1600, 900, 1600, 900);
    EXPECT_EQ(box.Clamp(box.ToView(100, 450)), Vec2(0, 450)) << "into the left bar";
    // ToView gives (953, 950) here, and each axis is limited on its own.
    EXPECT_EQ(box.Clamp(box.ToView(1500, -50)), Vec2(506, 900)) << "out past the top right";
    EXPECT_EQ(box.Clamp(Vec2(200, 300)), Vec2(200, 300)) << "inside, untouched";
}
