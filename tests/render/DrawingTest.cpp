// What the renderer draws: a reference picture, batching, blending order,
// material swaps, shadows, screen UI out of its plane, both GL dialects,
// programs built after the first frame, and screenshots from the render system.
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/Camera.h"
#include "platform/render/gl/RenderSystem.h"
#include "platform/render/gl/ShadowMap.h"
#include "tests/render/GlFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

using namespace dt;

class Drawing : public test::GlTest {
protected:
    // Reads the scene from the fixtures folder on each call, so loading a name again starts from
    // the file and not from what a test has moved.
    Scene& LoadFile(const std::string& name) {
        return Load(test::ReadFile(test::FixturesDir() + "/scenes/" + name + ".json"));
    }
};

TEST_F(Drawing, TinySceneMatchesTheReferencePicture) {
    LoadFile("RenderTiny");
    Frames(1);
    Texture shot = Shot(128, 128, 4);
    std::string reference = test::FixturesDir() + "/render/RenderTiny.png";
    std::string error;
    // With the variable set, the new picture replaces the reference and is then read back and
    // compared with itself, so such a run says nothing about whether the drawing is right.
    if (std::getenv("DT_UPDATE_REFERENCE")) {
        ASSERT_TRUE(PngFile::Write(reference, shot, error)) << error;
    }
    Texture expected;
    ASSERT_TRUE(PngFile::Read(reference, expected, error)) << error;
    // Both sizes must hold before the loop, which uses offsets of the 128 × 128 shot to index the
    // reference.
    ASSERT_EQ(expected.width, 128);
    ASSERT_EQ(expected.height, 128);
    // Drivers round differently: allow small differences everywhere and large ones on a few edge pixels.
    double total = 0;
    int far = 0;
    for (size_t i = 0; i < shot.pixels.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            int d = std::abs(int(shot.pixels[i + c]) - int(expected.pixels[i + c]));
            total += d;
            worst = std::max(worst, d);
        }
        if (worst > 40) ++far;
    }
    double mean = total / (128.0 * 128.0 * 3.0);
    // A pixel counts as far off once, by its worst channel; alpha is left out. The division is in
    // whole numbers, so up to 163 of the 16384 pixels may differ by more than 40.
    if (mean > 2.0 || far > 128 * 128 / 100) {
        std::string actual = std::string(DT_BINARY_DIR) + "/RenderTiny.actual.png";
        PngFile::Write(actual, shot, error);
        ADD_FAILURE() << "mean difference " << mean << " (of 255), " << far << " pixels far off; see " << actual;
    }
}

TEST_F(Drawing, RepeatsDrawAsOneInstancedCall) {
    std::ostringstream json;
    json << R"({"objects": [{"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "shadowDistance": 100}]},
      {"name": "Cam", "position": [0, 30, -30], "rotation": [45, 0, 0], "components": [{"type": "Camera"}]})";
    // Lays out 20 columns and 15 rows: i = 45 lands at x -5, z -5. The tint's green cycles through
    // 0, 0.4 and 0.8, so that one call has to carry differing colours.
    for (int i = 0; i < 300; ++i)
        json << R"(, {"name": "B)" << i << R"(", "position": [)" << (i % 20) - 10 << ", 0, " << (i / 20) - 7
             << R"(], "components": [{"type": "MeshRenderer", "shape": "Box", "materials": ["materials/render/Red.json"],
              "color": [1, )" << (i % 3) * 0.4 << ", 1]}]}";
    json << "]}";
    Scene& s = Load(json.str());
    Frames(1);
    Shot(64, 64);
    EXPECT_EQ(renderer_->stats().instances, 300);
    EXPECT_EQ(renderer_->stats().shadowDrawCalls, 1);
    EXPECT_EQ(renderer_->stats().drawCalls, 2) << "one for the shadow map, one for the view; tints do not split";

    std::string error;
    Asset<Material> blue = Assets::Load<Material>("materials/render/Blue.json", error);
    for (int i = 0; i < 300; i += 2) s.Find("B" + std::to_string(i))->GetComponent<MeshRenderer>()->SetMaterial(blue);
    // Takes 30 odd numbers, 1 to 291, and so touches just boxes that stayed red. Casting or not
    // must not split the red boxes into two calls in the view.
    for (int i = 1; i < 300; i += 10) s.Find("B" + std::to_string(i))->GetComponent<MeshRenderer>()->castShadows = false;
    Shot(64, 64);
    EXPECT_EQ(renderer_->stats().drawCalls, 2 + 1) << "blue, red; the shadow map draws one mesh whatever the material";

    // Out of sight: behind the camera and beyond the light's reach, so neither the view nor the shadow map draws them.
    for (int i = 0; i < 100; ++i) s.Find("B" + std::to_string(i))->transform().SetPosition({0, 0, -500});
    Shot(64, 64);
    EXPECT_EQ(renderer_->stats().instances, 200);
    // Triangles add up over both passes, while instances above count the view alone. Ten of the 30
    // boxes that cast no shadow are among the 100 moved away, so 20 remain and 200 - 20 = 180
    // cast: 380 × 12 = 4560.
    EXPECT_EQ(renderer_->stats().triangles, (200 + 180) * 12) << "200 seen, 180 of them casting; 12 triangles a box";
}

TEST_F(Drawing, MaterialSwapTintAndEnabledShowInThePicture) {
    Scene& s = Load(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -3], "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Box", "components": [{"type": "MeshRenderer", "shape": "Box", "size": [2, 2, 0.2],
        "materials": ["materials/render/Red.json"]}]}]})");
    Frames(1);
    auto* r = s.Find("Box")->GetComponent<MeshRenderer>();
    // Draws a new picture on each call, and no frame runs in between, so a change to the renderer
    // component must show in the very next drawing.
    auto centre = [&] { return Pixel(Shot(32, 32), 16, 16); };
    Color red = centre();
    EXPECT_GT(red.r, 2 * red.b);

    std::string error;
    r->SetMaterial(Assets::Load<Material>("materials/render/Blue.json", error));
    Color blue = centre();
    EXPECT_GT(blue.b, 2 * blue.r);

    r->SetMaterial(Assets::Load<Material>("materials/render/White.json", error));
    r->color = {0, 1, 0, 1};
    Color green = centre();
    EXPECT_GT(green.g, 0.3f);
    EXPECT_LT(green.r + green.b, 0.01f);

    r->SetEnabled(false);
    EXPECT_EQ(centre(), (Color{0, 0, 0, 1}));
    // Turned on again first, so that the black picture after the next line is due to the inactive
    // object and not to the disabled component.
    r->SetEnabled(true);
    s.Find("Box")->SetActive(false);
    EXPECT_EQ(centre(), (Color{0, 0, 0, 1}));
}

TEST_F(Drawing, BlendedSurfacesDrawFarToNear) {
    Scene& s = Load(R"({"objects": [
      {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera", "backgroundColor": "#000000"}]},
      {"name": "Near", "position": [0, 0, -1], "components": [{"type": "MeshRenderer", "shape": "Box", "size": [2, 2, 0.1],
        "materials": ["materials/render/GlassRed.json"]}]},
      {"name": "Far", "position": [0, 0, 1], "components": [{"type": "MeshRenderer", "shape": "Box", "size": [2, 2, 0.1],
        "materials": ["materials/render/GlassBlue.json"]}]}]})");
    Frames(1);
    Color c = Pixel(Shot(32, 32), 16, 16);
    EXPECT_GT(c.r, c.b + 0.2f) << "red is nearer, so it is laid over the blue";
    EXPECT_GT(c.b, 0.1f) << "and the blue shows through";
    EXPECT_EQ(renderer_->stats().transparent, 2);

    // Puts Near 7 from the camera, behind Far at 6, while the order of the objects in the scene
    // stays the same. Blue can come out on top only if the sorting goes by distance.
    s.Find("Near")->transform().SetPosition({0, 0, 2});
    c = Pixel(Shot(32, 32), 16, 16);
    EXPECT_GT(c.b, c.r + 0.2f);
}

namespace {
// Largest difference of any single byte, alpha included. It stops at the end of the shorter
// picture, so both should have the same size: an empty picture compared with any other gives 0.
int WorstDifference(const Texture& a, const Texture& b) {
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i)
        worst = std::max(worst, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    return worst;
}
}  // namespace

// On a software rasteriser the programs of materials read but not drawn yet
// are built by a draw that puts every corner at one point: it must leave no
// trace in the picture, and the surfaces drawn after it must look as before.
TEST_F(Drawing, MaterialsReadButNotDrawnYetLeaveThePictureAsItIs) {
    LoadFile("RenderTiny");
    Frames(1);
    const Texture before = Shot(64, 64);
    std::string error;
    // Holds the materials until the second shot is taken, so they are still loaded while it is
    // drawn.
    std::vector<std::shared_ptr<Material>> read;
    for (const char* name : {"Ice", "GlassRed", "Grass", "Blue"}) {
        read.push_back(Assets::Load<Material>(std::string("materials/render/") + name + ".json", error));
        ASSERT_TRUE(read.back()) << error;
    }
    EXPECT_EQ(WorstDifference(Shot(64, 64), before), 0);
}

TEST_F(Drawing, PipelinedShadowsTrailByOneFrameAndRedrawAfterACut) {
    Scene& s = LoadFile("RenderTiny");
    renderer_->pipelineShadows = true;
    // Gives the picture to compare with. It turns pipelining back on before returning, so the
    // shots after it behave as before.
    auto fresh = [&] {  // this frame's own shadow map, drawn before the view
        renderer_->pipelineShadows = false;
        Texture t = Shot(96, 96);
        renderer_->pipelineShadows = true;
        return t;
    };
    Frames(1);
    Texture first = Shot(96, 96);
    Frames(1);
    EXPECT_LE(WorstDifference(Shot(96, 96), first), 2) << "a still scene: last frame's map is this frame's";

    s.Find("Red")->transform().Translate({0.6f, 0, 0});
    Frames(1);
    // The order of the two matters: late must be drawn while the shadow map is still the one from
    // before the move, and fresh() then draws a new map.
    Texture late = Shot(96, 96), now = fresh();
    EXPECT_GT(WorstDifference(late, now), 40) << "the moved box's shadow is a frame behind";
    EXPECT_LE(WorstDifference(Shot(96, 96), now), 2) << "and catches up with the next drawing";

    // Here the first shot already has to match. After such a jump the old map covers the wrong
    // place, so the renderer must give up the delay and draw the shadows for this very frame.
    s.Find("View")->transform().Translate({6, 0, 4});  // a cut: the light's box moves far
    Frames(1);
    Texture cut = Shot(96, 96);
    EXPECT_LE(WorstDifference(cut, fresh()), 2);
}

TEST_F(Drawing, ShadowsOfThingsThatStoodStillFollowWhenTheyMoveOrGo) {
    // Casters that stand still are drawn once into a picture of their own;
    // one that then moves or goes must leave it, as a renderer without that
    // history (which draws every caster) shows.
    struct Change {
        const char* name;
        std::function<void(GameObject&)> apply;
    };
    const Change changes[] = {
        {"moved", [](GameObject& ball) { ball.transform().Translate({0.6f, 0, 0}); }},
        {"gone", [](GameObject& ball) { ball.SetActive(false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A new renderer for each change starts without a history of what stood still, so the
        // cases do not lean on each other.
        renderer_ = std::make_unique<Renderer>(GlApi::Desktop33);
        renderer_->pipelineShadows = false;
        Scene& s = LoadFile("RenderTiny");
        Frames(1);
        Shot(96, 96);
        // The shots before and after these frames show the renderer the same casters in the same
        // places. Only then can the ball be in the picture kept for still things, from which the
        // change must remove it.
        Frames(60);  // long enough to count as standing still
        Texture before = Shot(96, 96);
        change.apply(*s.Find("Ball"));
        Frames(1);
        Texture after = Shot(96, 96);
        // Draws the same scene at the same moment, but has no earlier frame to go by. Whatever the
        // first renderer wrongly kept or lost shows as a difference.
        renderer_ = std::make_unique<Renderer>(GlApi::Desktop33);
        renderer_->pipelineShadows = false;
        Texture everyCaster = Shot(96, 96);
        EXPECT_GT(WorstDifference(before, everyCaster), 40) << "the ball's shadow changed";
        EXPECT_LE(WorstDifference(after, everyCaster), 2);
    }
}

TEST_F(Drawing, TheShadowBoxHoldsWhatTheViewSeesBetweenTheHeights) {
    // A view looking down reaches far below the ground: the light's box is
    // fitted round the part between the heights where things are, so it is
    // smaller (sharper shadows) and still holds every point of that part.
    Scene& s = Load(R"({"objects": [{"name": "Cam", "position": [0, 12, -10], "rotation": [50, 0, 0],
      "components": [{"type": "Camera", "fieldOfView": 50}]}]})");
    Frames(1);
    const Camera& camera = *s.Find("Cam")->GetComponent<Camera>();
    const float aspect = 0.5625f, distance = 32.0f;
    const Vec3 toGround = glm::normalize(Vec3(-0.35f, -0.8f, 0.45f));
    ShadowMap whole, part;
    ASSERT_TRUE(whole.Resize(1024) && part.Resize(1024));
    whole.Fit(camera, aspect, toGround, distance, Vec2(1.0f, 0.0f));  // no heights: the whole slice
    part.Fit(camera, aspect, toGround, distance, Vec2(0.0f, 3.0f));
    // Reads the width of the light's box back from the matrix. glm stores columns first, so these
    // three are the first row: the sideways axis scaled by 2 / width. A row of length 0.05 means a
    // box 40 wide.
    auto extent = [](const Mat4& m) { return 2.0f / glm::length(Vec3(m[0][0], m[1][0], m[2][0])); };
    EXPECT_LT(extent(part.lightViewProj()), 0.8f * extent(whole.lightViewProj()));

    const Transform& t = camera.transform();
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    int inside = 0;
    for (float d = camera.nearClip; d <= distance; d += 0.5f)
        for (float sx = -1.0f; sx <= 1.0f; sx += 0.125f)
            for (float sy = -1.0f; sy <= 1.0f; sy += 0.125f) {
                // Rebuilds a point from its depth and its place in the picture, with sx and sy
                // running from -1 to 1. At 50° half the view's height at depth 10 is 4.66, and
                // half its width is 0.5625 times that, 2.62.
                Vec3 p = t.position() + t.forward() * d + t.right() * (sx * tanHalf * d * aspect) + t.up() * (sy * tanHalf * d);
                if (p.y < 0.0f || p.y > 3.0f) continue;
                ++inside;
                Vec4 c = part.lightViewProj() * Vec4(p, 1.0f);
                ASSERT_TRUE(std::abs(c.x) <= 1.0f && std::abs(c.y) <= 1.0f && std::abs(c.z) <= 1.0f)
                    << "a point the view sees at (" << p.x << ", " << p.y << ", " << p.z << ") is outside the light's box";
            }
    // Without this count the loop would also pass if the height test had skipped every point.
    EXPECT_GT(inside, 100);
}

TEST_F(Drawing, AFullScreenDimLooksTheSameFoldedIn) {
    // The dimming quad of a panel is mixed into the scene rather than blended
    // over it; the picture must not change. A clear quad in front of it keeps
    // the renderer from folding it, for the picture to compare with.
    LoadFile("RenderTiny");
    Frames(1);
    // Same size as the shot, so one unit of the queued UI is one pixel.
    Screen::SetSize(128, 128);
    auto draw = [&](bool folded) {
        RenderQueue& q = RenderQueue::Current();
        q.Clear();
        auto quad = [&](Vec2 lo, Vec2 hi, Color c) {
            // Two triangles that share the diagonal from lo to hi, as the queue takes loose
            // triangles without an index list.
            for (Vec2 p : {lo, Vec2(hi.x, lo.y), hi, lo, hi, Vec2(lo.x, hi.y)}) q.uiVertices.push_back({Vec3(p, 0), {}, c});
        };
        // Alpha 0 leaves no mark on the picture. Its place matters: queued first, it means that
        // the dim no longer opens the batch.
        if (!folded) quad({10, 10}, {20, 20}, {1, 1, 1, 0});
        quad({0, 0}, {128, 128}, {0.1f, 0.05f, 0.2f, 0.6f});
        quad({40, 54}, {90, 74}, {1, 0.8f, 0, 1});  // the panel on top, not dimmed
        q.uiBatches.push_back({nullptr, 0, static_cast<uint32_t>(q.uiVertices.size())});
        q.billboards.push_back({Vec3(0, 1, 0), 1.0f, 0.0f, {1, 1, 1, 1}, nullptr});
        Texture shot = Shot(128, 128);
        // The queue is shared, so what stays in it would be drawn again by the second call.
        q.Clear();
        return shot;
    };
    Texture folded = draw(true), blended = draw(false);
    EXPECT_LE(WorstDifference(folded, blended), 2) << "of 255";
    // The pixel lies inside the panel, which spans 40 to 90 by 54 to 74. Had the dim been laid
    // over it, red would be about 1 × 0.4 + 0.1 × 0.6 = 0.46.
    Color panel = Pixel(folded, 64, 64);
    EXPECT_GT(panel.r, 0.95f) << "what comes after the dim is not dimmed";
}

TEST_F(Drawing, ScreenUiTurnedOutOfThePlaneStillDraws) {
    // An icon spinning about its up axis has corners in front of and behind the
    // screen's plane; only x and y place it on the screen.
    LoadFile("RenderTiny");
    Frames(1);
    RenderQueue& q = RenderQueue::Current();
    q.Clear();
    const Color kGold{1, 0.8f, 0, 1};
    for (Vec3 p : {Vec3(20, 20, -90), Vec3(60, 20, 90), Vec3(60, 60, 90), Vec3(20, 20, -90), Vec3(60, 60, 90),
                   Vec3(20, 60, -90)})
        q.uiVertices.push_back({p, {}, kGold});
    q.uiBatches.push_back({nullptr, 0, 6});
    Texture shot = Shot(128, 128);
    q.Clear();
    // Pixel() counts rows from the top and UI from the bottom, so row 88 lies about 40 up, in the
    // middle of the icon. Along x the depth runs from about -72 through 0 to 72, so a part cut
    // away on either side of the plane would be missed.
    for (int x : {24, 40, 56}) EXPECT_EQ(Pixel(shot, x, 88), kGold) << "x " << x;
}

TEST_F(Drawing, ShadersBuildForGlAndGles) {
    LoadFile("RenderTiny");
    Frames(1);
    for (GlApi api : {GlApi::Desktop33, GlApi::Es30}) {
        std::string error;
        auto context = OffscreenContext::Create(api, error);
        ASSERT_TRUE(context) << error;
        SCOPED_TRACE(context->Description());
        {
            // Renderer and target live in a block of their own, so their GL objects are freed
            // while the context that holds them still exists.
            Renderer renderer(api);
            EXPECT_TRUE(renderer.ok()) << renderer.error();
            RenderTarget target;
            ASSERT_TRUE(target.Resize(32, 32, 0));
            renderer.Draw(target.framebuffer(), 32, 32);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_EQ(renderer.stats().drawCalls, 4 + 3) << "four surfaces, three casting shadows (not the ground)";
        }
    }
    // Each context made above is gone by now; the fixture's own must be current again before
    // anything else uses GL.
    context_->MakeCurrent();
}

TEST_F(Drawing, ProgramsBuiltAfterASpritesOnlyFirstFrameDrawTheSamePicture) {
    LoadFile("RenderTiny");
    Frames(1);
    const Texture expected = Shot(64, 64);
    for (bool spritesOnlyFirst : {true, false}) {
        SCOPED_TRACE(spritesOnlyFirst ? "a frame of sprites first" : "surfaces from the first frame");
        // This renderer may put off building some programs, unlike the one that drew the expected
        // picture. Both paths are tried: surfaces arriving after a frame that had none, and
        // surfaces wanted at once.
        renderer_ = std::make_unique<Renderer>(GlApi::Desktop33, Renderer::Programs::SpritesFirst);
        ASSERT_TRUE(renderer_->ok()) << renderer_->error();
        if (spritesOnlyFirst) {
            Load(R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]}]})");
            Frames(1);
            Shot(64, 64);
            LoadFile("RenderTiny");
            Frames(1);
        }
        Texture shot = Shot(64, 64);
        EXPECT_TRUE(renderer_->ok()) << renderer_->error();
        // Exact equality is asked for, with no allowance for rounding, since both pictures come
        // from the same context and driver.
        EXPECT_EQ(shot.pixels, expected.pixels) << "shadows and surfaces as with every program built at once";
    }
}

namespace {
// Queues a magenta square in the screen's bottom-left corner and a billboard,
// and notes on which frames the queue was drawn.
class Producer : public EngineSystem {
public:
    std::vector<uint64_t> drawnFrames;
    void Render() override {
        RenderQueue& q = RenderQueue::Current();
        // Frames without a picture to draw queue nothing and are not noted, which is what lets the
        // test read from drawnFrames when drawing took place.
        if (!q.drawing) return;
        drawnFrames.push_back(Time::frameCount());
        Color magenta{1, 0, 1, 1};
        // Taken before the vertices are added: the queue may already hold some from elsewhere, and
        // the batch must start at its own.
        auto first = static_cast<uint32_t>(q.uiVertices.size());
        for (Vec2 p : {Vec2(0, 0), Vec2(100, 0), Vec2(100, 100), Vec2(0, 0), Vec2(100, 100), Vec2(0, 100)})
            q.uiVertices.push_back({Vec3(p, 0), Vec2(0), magenta});
        q.uiBatches.push_back({nullptr, first, 6, false, false});
        q.billboards.push_back({Vec3(0, 0, 5), 1.0f, 0.0f, Color{1, 1, 0, 1}, nullptr});
    }
};
}  // namespace

TEST_F(Drawing, RenderSystemDrawsTheFramesThatScreenshotsAskFor) {
    Load(R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "backgroundColor": "#000000"}]}]})");
    test::TempDir dir;
    auto producer = std::make_unique<Producer>();
    // Refers to the object itself, which stays where it is when the engine takes over the pointer,
    // so the test can read drawnFrames afterwards.
    Producer& p = *producer;
    engine_->AddSystem(std::move(producer));
    auto system = std::make_unique<RenderSystem>(*renderer_);
    RenderSystem& drawing = *system;
    drawing.shotWidth = 100;
    drawing.shotHeight = 200;
    // The latest shot is asked for first, so the order of the requests must not matter. Two shots
    // share the time 0.5 and must come from one drawing, and the one that cannot be written must
    // not stop the others.
    drawing.AddScreenshot({1.0, dir.path() + "/late.png"});
    drawing.AddScreenshot({0.5, dir.path() + "/a.png"});
    drawing.AddScreenshot({0.5, dir.path() + "/b.png"});
    drawing.AddScreenshot({0.5, dir.path() + "/missing/c.png"});
    engine_->AddSystem(std::move(system));
    // Has the same proportions as the 100 × 200 shot, 10.8 Screen pixels to one of the shot. The
    // magenta square of 100 thus covers about 9 pixels in the picture.
    Screen::SetSize(1080, 2160);
    Seconds(1.5);

    // At 60 frames a second, 0.5 s is frame 30 and 1 s is frame 60. The three requests for 0.5
    // leave one entry, not three.
    EXPECT_EQ(p.drawnFrames, (std::vector<uint64_t>{30, 60})) << "only the frames with a screenshot due";
    EXPECT_TRUE(RenderQueue::Current().uiVertices.empty()) << "the queue is emptied every frame";
    EXPECT_EQ(drawing.screenshotsWritten(), 3);
    EXPECT_EQ(drawing.screenshotsFailed(), 1) << "the folder of c.png does not exist";
    Texture a;
    std::string error;
    ASSERT_TRUE(PngFile::Read(dir.path() + "/a.png", a, error)) << error;
    EXPECT_EQ(a.width, 100);
    EXPECT_EQ(a.height, 200);
    EXPECT_EQ(Pixel(a, 2, 197), (Color{1, 0, 1, 1})) << "screen-space UI in Screen pixels, from the bottom left";
    // Lies outside both the square and the billboard, so the background shows that the UI was
    // scaled down with the picture and did not keep its full 100 pixels.
    EXPECT_EQ(Pixel(a, 30, 150), (Color{0, 0, 0, 1}));
    Color dot = Pixel(a, 50, 100);
    EXPECT_GT(dot.r, 0.9f) << "the billboard in the middle of the view";
    EXPECT_LT(dot.b, 0.1f);
    EXPECT_EQ(test::ReadFile(dir.path() + "/a.png"), test::ReadFile(dir.path() + "/b.png"));
}
