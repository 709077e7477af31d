// What the UI draws: fill amounts (horizontal, vertical, radial), sliced
// borders, texts, group opacity, and the fields tracks animate by name.
#include "platform/core/ComponentType.h"
#include "platform/render/RenderQueue.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

using namespace dt;

namespace {

// What Measure sums up about the painted triangles. The bounds start inverted, so the first vertex
// sets both lo and hi; with no vertices they stay inverted.
struct Shape {
    float area = 0;
    Vec2 centroid{0.0f};
    Vec2 lo{1e9f}, hi{-1e9f};
    bool counterClockwise = true;
};

// Area, centroid and bounds of the triangles of a queue.
Shape Measure(const RenderQueue& q) {
    Shape s;
    Vec2 weighted(0.0f);
    // The vertices are an unindexed triangle list, three in a row for each triangle.
    for (size_t i = 0; i + 2 < q.uiVertices.size(); i += 3) {
        Vec2 a(q.uiVertices[i].position), b(q.uiVertices[i + 1].position), c(q.uiVertices[i + 2].position);
        // Twice the signed area, positive when a, b, c run counter-clockwise with y up. For (0,0),
        // (200,0), (200,100) it is 20000, an area of 10000.
        float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // The small tolerance keeps slivers with a rounding error below zero from counting as
        // clockwise.
        if (cross < -1e-4f) s.counterClockwise = false;
        s.area += std::abs(cross) * 0.5f;
        // Each triangle's centre is weighted by its area, so the result does not depend on how the
        // shape was cut into triangles.
        weighted += (a + b + c) / 3.0f * std::abs(cross) * 0.5f;
    }
    for (auto& v : q.uiVertices) {
        s.lo = glm::min(s.lo, Vec2(v.position));
        s.hi = glm::max(s.hi, Vec2(v.position));
    }
    // Without any area the centroid stays at zero, which avoids a division by zero.
    if (s.area > 0) s.centroid = weighted / s.area;
    return s;
}

// Width and height differ so that a mix-up of the axes changes the expected numbers.
const Rect kArea{0, 0, 200, 100};

}  // namespace

class Drawing : public test::UiTest {
protected:
    // Declared before the painter, which is constructed with it: members are initialised in the
    // order of their declaration.
    RenderQueue queue;
    UiPainter painter{queue};
    Image image;

    // Paints the image as the test has set it up and measures that alone, since the queue is
    // cleared first. The identity matrix leaves positions in the coordinates of kArea, and the
    // opacity is full.
    Shape Paint() {
        queue.Clear();
        painter.PaintImage(image, Mat4(1.0f), kArea, 1.0f, false);
        return Measure(queue);
    }
};

TEST_F(Drawing, BarFillsGrowFromTheirOrigin) {
    image.imageType = ImageType::Filled;
    // The bounds follow from the 200 by 100 area. A horizontal 0.3 is 60 wide, so it spans 0 to 60
    // from origin 0 and 140 to 200 from origin 1; a vertical 0.25 is 25 high.
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vec2 lo, hi;
    } cases[] = {
        {FillMethod::Horizontal, 0, 0.3f, {0, 0}, {60, 100}},   {FillMethod::Horizontal, 1, 0.3f, {140, 0}, {200, 100}},
        {FillMethod::Vertical, 0, 0.25f, {0, 0}, {200, 25}},    {FillMethod::Vertical, 1, 0.25f, {0, 75}, {200, 100}},
        {FillMethod::Horizontal, 0, 1.7f, {0, 0}, {200, 100}},  // kept within 0 to 1
    };
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.amount;
        Shape s = Paint();
        std::string what = std::string(EnumName(c.method)) + " origin " + std::to_string(c.origin);
        // Adds the errors of both corners, so a bar of the right size in the wrong place fails as
        // well.
        EXPECT_LT(glm::length(s.lo - c.lo) + glm::length(s.hi - c.hi), 1e-3f) << what;
    }
    // The texture is cut, not squeezed: u runs to the fill amount.
    image.fillMethod = FillMethod::Horizontal;
    image.fillOrigin = 0;
    image.fillAmount = 0.3f;
    Paint();
    // The largest u over all vertices is the right edge of the bar. A squeezed texture would still
    // reach 1 there.
    float maxU = 0;
    for (auto& v : queue.uiVertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_NEAR(maxU, 0.3f, 1e-5f);
    // An empty bar must emit no vertices at all, not merely triangles without area.
    image.fillAmount = 0;
    EXPECT_TRUE(Paint().area == 0 && queue.uiVertices.empty());
}

TEST_F(Drawing, RadialFillWipesAroundTheCentre) {
    image.imageType = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        Vec2 centroidSide;  // the sign of the centroid's offset from the centre, per axis (0: on it)
    } cases[] = {
        {0, true, 0.25f, {-1, -1}},   // from the bottom, clockwise: the lower left quarter
        {0, false, 0.25f, {1, -1}},   // counter-clockwise: the lower right
        {2, true, 0.5f, {1, 0}},      // from the top, clockwise, half: the right half
        {3, false, 0.5f, {0, -1}},    // from the left, counter-clockwise: the lower half
        {1, false, 0.125f, {1, 1}},   // from the right up to the upper right corner
        {0, true, 0.75f, {-1, 1}},    // all but the lower right quarter
    };
    // Each case is checked by area and by the side the centroid lies on, which together tell a
    // wrong origin or direction from a wrong amount without fixing how the wedge is split into
    // triangles.
    for (const Case& c : cases) {
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        Shape s = Paint();
        std::string what = "origin " + std::to_string(c.origin) + (c.clockwise ? " cw " : " ccw ") + std::to_string(c.amount);
        // The amount is a share of the area here: 0.25 of 200 by 100 is 5000. The cases use
        // multiples of an eighth, whose edges run to corners or side middles, where angle and area
        // agree.
        EXPECT_NEAR(s.area, c.amount * kArea.width * kArea.height, 0.5f) << what;
        Vec2 off = s.centroid - kArea.center();
        for (int axis = 0; axis < 2; ++axis) {
            // A zero means the shape is symmetric on this axis, so the centroid must sit on the
            // centre line. Otherwise the product with the expected sign is positive only on the
            // right side.
            if (c.centroidSide[axis] == 0)
                EXPECT_NEAR(off[axis], 0.0f, 0.01f) << what << " axis " << axis;
            else
                EXPECT_GT(off[axis] * c.centroidSide[axis], 1.0f) << what << " axis " << axis;
        }
        // The winding has to stay the same whether the fill sweeps clockwise or not.
        EXPECT_TRUE(s.counterClockwise) << what;
    }
    image.fillAmount = 1;
    // Compared exactly: a full circle has to cover the whole rectangle, 20000, with no gap or
    // overlap at the seam.
    EXPECT_EQ(Paint().area, kArea.width * kArea.height);
}

TEST_F(Drawing, SlicedImagesKeepTheirCorners) {
    std::string error;
    ShapeSpec spec{"RoundedRect", 64, 64, 20.0f, -1.0f, {}};
    image.sprite = Sprite::FromShape(spec, error);
    ASSERT_TRUE(image.sprite) << error;
    // The border that the sliced checks below build on: 21 on all four sides, from a shape given
    // 20.
    EXPECT_EQ(image.sprite->border, Vec4(21.0f));
    image.imageType = ImageType::Sliced;
    Paint();
    // A grid of three by three pieces, each of two triangles with six vertices.
    ASSERT_EQ(queue.uiVertices.size(), 9u * 6u);
    // The lower left corner piece keeps the border's size and shows the sprite's corner.
    Vec2 cornerHi = Vec2(queue.uiVertices[2].position), uvHi = queue.uiVertices[2].uv;
    EXPECT_EQ(cornerHi, Vec2(21, 21));
    EXPECT_NEAR(uvHi.x, 21.0f / 64.0f, 1e-5f);
    // 21 of 64 pixels is 0.328, so u ends there while v, counted from the top row, ends at 0.672.
    EXPECT_NEAR(uvHi.y, 1.0f - 21.0f / 64.0f, 1e-5f) << "texture rows run from the top";

    // The multiplier divides the border's drawn size: 21 / 2 = 10.5.
    image.pixelsPerUnitMultiplier = 2;  // thinner borders
    Paint();
    EXPECT_EQ(Vec2(queue.uiVertices[2].position), Vec2(10.5f, 10.5f));
}

TEST_F(Drawing, TextsAreAlignedAndWrappedInTheirArea) {
    const Font* font = UiSystem::Current()->DefaultFont();
    ASSERT_TRUE(font) << "the bold rounded font (fonts-comfortaa) is missing";
    // The component belongs to an object of a live scene, which the engine owns, so a reference is
    // enough here.
    Text& text = *engine_->NewEmptyScene().CreateObject("Label")->AddComponent<Text>();
    text.SetText("Tap to play");
    text.fontSize = 60;
    struct Case {
        TextAnchor anchor;
        Vec2 side;  // where the text's box sits in the area: -1 left/bottom, 0 centre, 1 right/top
    } cases[] = {{TextAnchor::UpperLeft, {-1, 1}}, {TextAnchor::MiddleCenter, {0, 0}}, {TextAnchor::LowerRight, {1, -1}}};
    Rect area{0, 0, 800, 400};
    for (const Case& c : cases) {
        text.alignment = c.anchor;
        queue.Clear();
        painter.PaintText(text, *font, Mat4(1.0f), area, 1.0f, false);
        ASSERT_EQ(queue.uiBatches.size(), 1u);
        EXPECT_TRUE(queue.uiBatches[0].alphaMask);
        // "Tap to play" has eleven characters, and its two spaces add no quads, which leaves nine.
        EXPECT_EQ(queue.uiVertices.size(), 9u * 6u) << "nine glyphs with ink";
        Shape s = Measure(queue);
        // The distance from the middle of the inked box to the middle of the area, so 0 means
        // centred.
        Vec2 mid = (s.lo + s.hi) * 0.5f - area.center();
        std::string what = EnumName(c.anchor);
        EXPECT_GE(s.lo.x, area.x - 5) << what;
        EXPECT_LE(s.hi.x, area.x + area.width + 5) << what;
        // Centred text may be 12 off, as the ink of the glyphs need not fill their line evenly.
        // Text at a side must lie more than 100 from the middle, far outside that slack.
        for (int axis = 0; axis < 2; ++axis)
            if (c.side[axis] == 0)
                EXPECT_NEAR(mid[axis], 0.0f, 12.0f) << what << " axis " << axis;
            else
                EXPECT_GT(mid[axis] * c.side[axis], 100.0f) << what << " axis " << axis;
    }

    // Narrow: the words go on lines of their own; an outline is one more quad a glyph, grown by its width.
    text.alignment = TextAnchor::UpperLeft;
    text.effect = TextEffect::Outline;
    queue.Clear();
    // At 150 wide the three words no longer fit beside each other at font size 60.
    painter.PaintText(text, *font, Mat4(1.0f), {0, 0, 150, 400}, 1.0f, false);
    Shape s = Measure(queue);
    EXPECT_EQ(queue.uiVertices.size(), 2u * 9u * 6u);
    // Batches are drawn in order, so the outline has to come first or it would cover the glyphs.
    ASSERT_EQ(queue.uiBatches.size(), 2u);
    EXPECT_GT(queue.uiBatches[0].outline, 0.0f);
    EXPECT_EQ(queue.uiBatches[1].outline, 0.0f) << "the glyphs over their outlines";
    EXPECT_LE(s.hi.x, 160.0f);
    // Two lines could not span 150 at this size, so the bound shows that each word got a line.
    EXPECT_GT(s.hi.y - s.lo.y, 2.5f * 60.0f) << "three lines";
}

TEST_F(Drawing, GroupsFadeWholeSubtreesAndTracksFindTheirFields) {
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasGroup", "alpha": 0.5}], "children": [
        {"name": "Group", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0.5}], "children": [
            {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 0, 0, 0.8],
                                                                        "imageType": "Filled", "fillMethod": "Horizontal"}]}]}]}]})");
    // Paint is called directly here, without a frame, so the rectangles have to be laid out first.
    UiSystem::Current()->Layout();
    UiSystem::Current()->Paint(queue);
    ASSERT_EQ(queue.uiVertices.size(), 6u);
    // The alphas along the path multiply: 0.5 for the canvas, 0.5 for the group and 0.8 for the
    // image make 0.2.
    EXPECT_NEAR(queue.uiVertices[0].color.a, 0.2f, 1e-5f);
    // The scene gives the bar no size and no fill amount, so this is the default width of 100,
    // fully filled.
    EXPECT_EQ(Measure(queue).hi.x - Measure(queue).lo.x, 100.0f);

    // Animation tracks write fields through the registry by name.
    auto field = [](const char* cls, const char* name) {
        // Both steps of the lookup can come back null, so the field is only searched for when the
        // type was found; the message names the pair that failed.
        const ComponentType* t = ComponentTypes::Find(cls);
        const FieldInfo* f = t ? t->FindField(name) : nullptr;
        EXPECT_TRUE(f) << cls << "." << name;
        return f;
    };
    EXPECT_EQ(field("CanvasGroup", "alpha")->kind, FieldKind::Float);
    EXPECT_EQ(field("Image", "color")->kind, FieldKind::Color);
    EXPECT_EQ(field("Text", "color")->kind, FieldKind::Color);
    const FieldInfo* fill = field("Image", "fillAmount");
    EXPECT_EQ(fill->kind, FieldKind::Float);
    *static_cast<float*>(fill->address(Get<Image>("Canvas/Group/Bar"))) = 0.25f;
    queue.Clear();
    UiSystem::Current()->Paint(queue);
    // The write went straight to the member, with no setter and no new layout, and still shows in
    // the next paint: 0.25 of 100 is 25.
    EXPECT_EQ(Measure(queue).hi.x - Measure(queue).lo.x, 25.0f);
}
