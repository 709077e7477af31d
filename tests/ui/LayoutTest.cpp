// Anchored layout on screens of different sizes, and who decides where an
// element is: its anchoredPosition or its Transform.
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

using namespace dt;

namespace {
// Matching is set to 0, so the scale comes from the width alone and the canvas stays 1080 units
// wide on both screens below. The elements cover stretched and fixed anchors, different pivots,
// and a parent without a RectTransform.
const char* kScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 0}], "children": [
    {"name": "Full", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}]},
    {"name": "TopLeft", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                        "sizeDelta": [200, 100], "anchoredPosition": [20, -30]}]},
    {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                    "sizeDelta": [-40, 150], "anchoredPosition": [0, 10]}],
     "children": [{"name": "Half", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1],
                                                   "sizeDelta": [0, 0]}]},
                  {"name": "Plain", "children": [{"name": "Inside", "components": [{"type": "RectTransform",
                      "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "sizeDelta": [50, 50]}]}]}]},
    {"name": "Centre", "components": [{"type": "RectTransform", "sizeDelta": [300, 300], "anchoredPosition": [0, 100]}]}]}]})";

void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}
}  // namespace

class Layout : public test::UiTest {};

TEST_F(Layout, AnchorsFollowTheScreenSize) {
    // For 720 by 1600 the scale is 720 / 1080 = 2/3, which makes the canvas 1600 * 1.5 = 2400
    // units high.
    struct Case {
        int w, h;
        float k;   // pixels per canvas unit (matching the width)
        float ch;  // canvas height in units
    } screens[] = {{1080, 1920, 1.0f, 1920.0f}, {720, 1600, 720.0f / 1080.0f, 1600.0f * 1080.0f / 720.0f}};
    // Loaded once before the loop, so the second case checks that a laid out scene adapts to a new
    // size.
    Load(kScene);
    for (const Case& s : screens) {
        Screen::SetSize(s.w, s.h);
        Frames(1);
        std::string at = std::to_string(s.w) + "x" + std::to_string(s.h) + " ";
        // Expected rectangles are written in canvas units and scaled to pixels here.
        auto px = [&](float x, float y, float w, float h) { return Rect{x * s.k, y * s.k, w * s.k, h * s.k}; };
        ExpectRect(ScreenRect("Canvas/Full"), {0, 0, float(s.w), float(s.h)}, at + "Full");
        // The upper left pivot sits 20 right of and 30 below the canvas corner. With a height of
        // 100 the lower edge is at ch - 130.
        ExpectRect(ScreenRect("Canvas/TopLeft"), px(20, s.ch - 130, 200, 100), at + "TopLeft");
        // Stretched anchors add sizeDelta to the parent's width: 1080 - 40 = 1040, centred with 20
        // free on each side.
        ExpectRect(ScreenRect("Canvas/Bar"), px(20, 10, 1040, 150), at + "Bar");
        ExpectRect(ScreenRect("Canvas/Bar/Half"), px(20, 10, 520, 150), at + "Half");
        // Plain is skipped and the anchor is Bar's upper right corner, (1060, 160). The pivot is
        // the same corner, so the 50 by 50 box begins at (1010, 110).
        ExpectRect(ScreenRect("Canvas/Bar/Plain/Inside"), px(1010, 110, 50, 50), at + "Inside, through an object without RectTransform");
        // The middle is 100 above the canvas centre and half the size is 150, so y is ch / 2 + 100
        // - 150.
        ExpectRect(ScreenRect("Canvas/Centre"), px(390, s.ch / 2 - 50, 300, 300), at + "Centre");
    }
}

TEST_F(Layout, MatchBlendsWidthAndHeightInLogSpace) {
    Canvas c;
    c.matchWidthOrHeight = 0.5f;
    // Blending logarithms evenly gives the geometric mean, about 0.745. A plain average would be
    // 0.75, well outside the tolerance.
    EXPECT_NEAR(c.ScaleFor({720, 1600}), std::sqrt((720.0f / 1080) * (1600.0f / 1920)), 1e-5f);
    c.matchWidthOrHeight = 1;
    EXPECT_NEAR(c.ScaleFor({720, 1600}), 1600.0f / 1920, 1e-5f);
    EXPECT_EQ(c.ScaleFor({0, 0}), 1.0f) << "no screen: no scaling rather than a division by zero";
}

TEST_F(Layout, TheTransformIsTheTruthOnceLaidOut) {
    Load(kScene);
    RectTransform& centre = Get<RectTransform>("Canvas/Centre");
    Transform& t = centre.transform();
    // The canvas centre (540, 960) plus the anchored offset (0, 100).
    EXPECT_EQ(t.position(), Vec3(540, 1060, 0));

    t.SetPosition({600, 1000, 0});  // moved in code
    Frames(1);
    EXPECT_EQ(t.position(), Vec3(600, 1000, 0));
    // The layout takes over the new position and works the field out from it: (600, 1000) - (540,
    // 960).
    EXPECT_EQ(centre.anchoredPosition, Vec2(60, 40));

    centre.anchoredPosition = {0, -200};  // moved through the layout field
    Frames(1);
    // The change goes the other way this time, 960 - 200 = 760. Whichever of the two was changed
    // since the last layout decides.
    EXPECT_EQ(t.position(), Vec3(540, 760, 0));

    Screen::SetSize(1080, 2400);  // a taller screen keeps the offset from the anchors
    Frames(1);
    // The centre is now at 1200, less 200. A resize must not be mistaken for a move in code, which
    // would have kept 760.
    EXPECT_EQ(t.position(), Vec3(540, 1000, 0));
    EXPECT_EQ(centre.anchoredPosition, Vec2(0, -200));
}

TEST_F(Layout, ACopyPlacedInCodeStaysWhereItWasPut) {
    Load(kScene);
    GameObject& original = Obj("Canvas/TopLeft");
    // The copy also takes over anchoredPosition (20, -30) from the original. The first layout must
    // not pull it back there.
    GameObject* copy = Instantiate(original, Vec3(300, 400, 0), math::kIdentity, &Obj("Canvas").transform());
    Frames(1);
    EXPECT_EQ(copy->transform().position(), Vec3(300, 400, 0));
    Vec3 c[4];
    copy->GetComponent<RectTransform>()->GetWorldCorners(c);
    // Corner 1 is the upper left one, which is this element's pivot, so it has to match the placed
    // point exactly.
    EXPECT_EQ(Vec2(c[1]), Vec2(300, 400)) << "the pivot (upper left) at the placed point";
}

TEST_F(Layout, SafeAreaKeepsContentClearOfTheNotch) {
    // 60 is kept free at the bottom and 120 at the top, which leaves 1920 - 60 - 120 = 1740.
    Screen::SetSafeAreaMargins({0, 60, 0, 120});
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Safe", "components": [{"type": "RectTransform"}, {"type": "SafeArea"}], "children": [
            {"name": "Top", "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1],
                                            "pivot": [0.5, 1], "sizeDelta": [0, 100]}]}]}]}]})");
    ExpectRect(ScreenRect("Canvas/Safe"), {0, 60, 1080, 1740}, "Safe");
    // Children anchor to the safe rectangle, not the screen: its top edge is at 1800, and the
    // strip hangs 100 below.
    ExpectRect(ScreenRect("Canvas/Safe/Top"), {0, 1700, 1080, 100}, "Top");
}
