// UI data: sprites from PNG files, descriptions and drawn shapes (painted
// ahead of their load, too); button bindings checked at load; traced labels;
// world canvases.
#include "platform/core/Trace.h"
#include "platform/data/PreparedAssets.h"
#include "platform/data/SceneLoader.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderQueue.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

#include <nlohmann/json.hpp>

using namespace dt;

class UiData : public test::UiTest {};

TEST_F(UiData, SpritesFromFilesDescriptionsAndShapes) {
    test::TempDir assets;
    MakeEngine(assets.path());
    Texture png;
    png.width = 8;
    png.height = 4;
    png.pixels.assign(8 * 4 * 4, 255);
    std::string error;
    // The border is in pixels, as left, bottom, right, top, and pixelsPerUnit divides both it and
    // the size: the 8 by 4 PNG becomes 4 by 2 units, and 2, 1, 2, 1 becomes 1, 0.5, 1, 0.5.
    test::WriteFile(assets.path() + "/ui/Panel.json", R"({"file": "ui/Panel.png", "border": [2, 1, 2, 1], "pixelsPerUnit": 2})");
    ASSERT_TRUE(PngFile::Write(assets.path() + "/ui/Panel.png", png, error)) << error;
    test::WriteFile(assets.path() + "/ui/Badge.json", R"({"shape": "Circle", "size": [40, 30], "color": "#ff0000"})");

    Asset<Sprite> plain = Assets::Load<Sprite>("ui/Panel.png", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->size, Vec2(8, 4));
    Asset<Sprite> panel = Assets::Load<Sprite>("ui/Panel.json", error);
    ASSERT_TRUE(panel) << error;
    EXPECT_EQ(panel->size, Vec2(4, 2)) << "two pixels a unit";
    EXPECT_EQ(panel->border, Vec4(1, 0.5f, 1, 0.5f));
    EXPECT_EQ(panel->texture, plain->texture) << "one texture for both";

    Asset<Sprite> badge = Assets::Load<Sprite>("ui/Badge.json", error);
    ASSERT_TRUE(badge) << error;
    ASSERT_EQ(badge->texture->width, 40);
    // A pixel takes four bytes, so column 20 of row 15 in an image 40 wide starts at byte (600 +
    // 20) * 4 = 2480. Byte 3 of a pixel is its alpha.
    const uint8_t* centre = &badge->texture->pixels[(15 * 40 + 20) * 4];
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[1], 0);
    EXPECT_EQ(centre[3], 255) << "inside the circle";
    EXPECT_EQ(badge->texture->pixels[3], 0) << "the corner is clear";

    for (const char* shape : {"RoundedRect", "Pill", "Circle", "Ring", "Coin", "Play", "Replay", "Key"})
        EXPECT_TRUE(Assets::Load<Sprite>(std::string("builtin/") + shape, error)) << shape << ": " << error;

    struct Bad {
        const char* json;
        const char* message;
    } bad[] = {
        {R"({"shape": "Star"})", "ui/Bad0.json: /shape: unknown shape \"Star\""},
        {R"({"shape": "Circle", "size": [1, 900000]})", "ui/Bad1.json: /size: each side must be 2 to 4096 pixels"},
        {R"({"file": "ui/Panel.png", "border": [1, 2]})", "ui/Bad2.json: /border: expected [left, bottom, right, top]"},
        {R"({"file": "ui/Missing.png"})", "ui/Bad3.json: /file: "},
        {R"({"shape": "Circle", "colour": "#fff"})", "ui/Bad4.json: /colour: unknown key"},
    };
    // The index picks the row and also names the file, so each message carries its row's number:
    // moving a row means renumbering its text, and adding one means raising the count here.
    for (int i = 0; i < 5; ++i) {
        std::string name = "ui/Bad" + std::to_string(i) + ".json";
        test::WriteFile(assets.path() + "/" + name, bad[i].json);
        error.clear();
        EXPECT_FALSE(Assets::Load<Sprite>(name, error)) << name;
        // Part of the text is enough: the missing-file row fixes only the description's name and
        // the /file pointer.
        EXPECT_NE(error.find(bad[i].message), std::string::npos) << error;
    }
    EXPECT_FALSE(Assets::Load<Sprite>("builtin/Cloud", error));
    EXPECT_FALSE(Assets::Load<Sprite>("ui/Panel.gif", error));
}

// A shape painted ahead (on a worker, while a scene builds) stands in for its
// load only while its description still asks for that shape: otherwise the
// load gives the sprite, or the error, of a load without it.
TEST_F(UiData, ShapesPaintedAheadGiveWhatTheirDescriptionAsksForNow) {
    test::TempDir assets;
    const PreparedAssets::Preparer* painter = nullptr;
    for (const PreparedAssets::Preparer& p : PreparedAssets::Preparers())
        if (std::string(p.kind) == AssetTraits<Sprite>::kind && p.wants("builtin/Coin", nullptr)) painter = &p;
    ASSERT_TRUE(painter);
    // Plays one case: write the old text, paint from it if ahead is set, write the new text, then
    // load. Painting has to see the old text and the load the new one. Calls with and without
    // ahead differ only in the painting, so that is what the comparison below measures.
    auto load = [&](const std::string& name, const char* before, const char* after, bool ahead, std::string& error) {
        MakeEngine(assets.path());
        const std::string file = assets.path() + "/" + name;
        if (before) test::WriteFile(file, before);
        if (ahead) {
            auto doc = before ? std::make_shared<const nlohmann::json>(nlohmann::json::parse(before)) : nullptr;
            auto work = painter->wants(name, doc.get()) ? PreparedAssets::Offer(*painter, name) : nullptr;
            EXPECT_TRUE(work) << name;
            // Run is called straight from the test, with no worker, so the painting comes before
            // the rewrite below.
            if (work) PreparedAssets::Run(*work, file, doc);
        }
        if (after) test::WriteFile(file, after);
        return Assets::Load<Sprite>(name, error);
    };
    const char* const badge = R"({"shape": "Circle", "size": [40, 30], "color": "#ff0000"})";
    // The first two rows change nothing. The next three change one property each, size, colour or
    // shape, so a stale painting would show in the size or the pixels. The last two become
    // failures, which a sprite painted earlier must not hide.
    const struct {
        const char* name;
        const char* before;  // the file's text when painted ahead; null: no file
        const char* after;   // its text when loaded
    } cases[] = {
        {"builtin/Coin", nullptr, nullptr},
        {"ui/Badge.json", badge, badge},
        {"ui/Badge.json", badge, R"({"shape": "Circle", "size": [20, 20], "color": "#ff0000"})"},
        {"ui/Badge.json", badge, R"({"shape": "Circle", "size": [40, 30], "color": "#00ff00"})"},
        {"ui/Badge.json", badge, R"({"shape": "Ring", "size": [40, 30], "color": "#ff0000"})"},
        {"ui/Badge.json", badge, R"({"shape": "Star", "size": [40, 30]})"},
        {"ui/Badge.json", badge, R"({"file": "ui/Missing.png"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " becoming " + (c.after ? c.after : "itself"));
        std::string errorAhead, errorWithout;
        Asset<Sprite> ahead = load(c.name, c.before, c.after, true, errorAhead);
        Asset<Sprite> without = load(c.name, c.before, c.after, false, errorWithout);
        EXPECT_EQ(errorAhead, errorWithout);
        // Both loads must succeed or both fail; after a shared failure only the errors, compared
        // above, are left to check.
        ASSERT_EQ(ahead == nullptr, without == nullptr);
        if (!ahead) continue;
        EXPECT_EQ(ahead->size, without->size);
        EXPECT_EQ(ahead->border, without->border);
        EXPECT_EQ(ahead->texture->pixels, without->texture->pixels);
    }
    // Ends the engine while its asset directory still exists: the local TempDir goes when the body
    // returns, before TearDown runs.
    DestroyEngine();
}

TEST_F(UiData, ButtonBindingsAreCheckedAtLoad) {
    // The button text is the rest of the Button's JSON object, pasted in after its type. The last
    // row asks for Hit, which the target has, but under a component type it lacks.
    struct Case {
        const char* button;
        const char* error;  // empty: loads
    } cases[] = {
        {R"("target": "Counter", "operation": "ClickCounter.Hit", "argument": 2)", ""},
        {R"("target": "Counter", "operation": "Ping")", ""},
        {R"("operation": "ClickCounter.Hit")", "/objects/1/components/0/target: the button's operation"},
        {R"("target": "Counter", "operation": "ClickCounter.Jump")", "/objects/1/components/0/operation: \"Counter\" has no operation"},
        {R"("target": "Counter", "operation": "HomePanel.Hit")", "has no operation \"HomePanel.Hit\""},
    };
    for (const Case& c : cases) {
        // Counter is object 0 and B is object 1, hence the /objects/1/components/0 in the expected
        // paths.
        std::string json = std::string(R"({"objects": [{"name": "Counter", "components": [{"type": "ClickCounter"}]},
            {"name": "B", "components": [{"type": "Button", )") + c.button + "}]}]}";
        std::vector<DataError> errors;
        // Built directly and not through Load, which reports every data error as a test failure.
        auto scene = SceneLoader::BuildScene("S", "buttons.json", json, errors);
        std::string all;
        for (auto& e : errors) all += e.Text() + "\n";
        if (*c.error == 0)
            EXPECT_TRUE(scene) << all;
        else
            EXPECT_NE(all.find(c.error), std::string::npos) << c.button << "\n" << all;
    }
}

TEST_F(UiData, TracedLabelsReportTheirChanges) {
    std::vector<std::string> lines;
    // The sink holds lines by reference and copies each view into a string, as the text is read
    // after the call has ended.
    Trace::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    Load(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Coins", "trace": true, "components": [{"type": "RectTransform"}, {"type": "Text", "text": "0"}]},
        {"name": "Quiet", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})");
    // Drops whatever building the scene and its first frame traced, leaving only what the calls
    // below write.
    lines.clear();
    Get<Text>("Canvas/Coins").SetText("12");
    // The same text again is no change, so it must add no line.
    Get<Text>("Canvas/Coins").SetText("12");
    Get<Text>("Canvas/Quiet").SetText("hello");
    // Removed before the first ASSERT, which may leave the body early: the sink must not outlive
    // lines.
    Trace::SetSink(nullptr);
    ASSERT_EQ(lines.size(), 1u) << "one change of one traced label";
    EXPECT_NE(lines[0].find(R"("ev":"text","path":"Canvas/Coins","value":"12")"), std::string::npos) << lines[0];
}

TEST_F(UiData, WorldCanvasesDrawInTheWorldAndTakeNoPresses) {
    // The canvas is 200 by 20 at scale 0.01, so 2 by 0.2 in the world, centred on (5, 2) from
    // Enemy's 5 across and Health's 2 up. It spans x 4 to 6; the bar stretches over all of it and,
    // half filled, ends at x 5.
    Load(R"({"objects": [
        {"name": "Counter", "components": [{"type": "ClickCounter"}]},
        {"name": "Enemy", "position": [5, 0, 0], "children": [
        {"name": "Health", "position": [0, 2, 0], "scale": 0.01, "components": [
            {"type": "Canvas", "renderMode": "WorldSpace"}, {"type": "RectTransform", "sizeDelta": [200, 20]}], "children": [
            {"name": "Bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                           {"type": "Image", "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0.5},
                                           {"type": "Button", "target": "Counter", "operation": "Ping"}]}]}]}]})");
    RenderQueue queue;
    UiSystem::Current()->Paint(queue);
    ASSERT_EQ(queue.uiBatches.size(), 1u);
    EXPECT_TRUE(queue.uiBatches[0].worldSpace);
    // Starts inside out, so the first vertex replaces both corners.
    Vec2 lo(1e9f), hi(-1e9f);
    for (auto& v : queue.uiVertices) lo = glm::min(lo, Vec2(v.position)), hi = glm::max(hi, Vec2(v.position));
    EXPECT_NEAR(lo.x, 4.0f, 1e-4f);
    EXPECT_NEAR(hi.x, 5.0f, 1e-4f) << "half of two metres, from the left";
    EXPECT_NEAR(hi.y - lo.y, 0.2f, 1e-4f);
    // The point is the centre of the bar in world units, where its Button lies, yet no button is
    // found.
    EXPECT_EQ(UiSystem::Current()->ButtonAt({5, 2}), nullptr);
}
