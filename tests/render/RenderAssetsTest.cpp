// Materials, built-in shapes, mesh and texture files: what loads, and what bad
// data says; textures decoded ahead of their load.
#include "platform/data/PreparedAssets.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFile.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PngFile.h"
#include "platform/render/ProceduralMesh.h"
#include "tests/render/SceneFixture.h"

#include <filesystem>
#include <string>
#include <vector>

using namespace dt;

// Exercises the asset loaders from both ends: good input is compared value by value, bad input by
// the message it leaves in the caller's error string. Materials and textures go through
// Assets::Load, which needs a running engine whose asset folder is often a temporary one filled by
// the test, while meshes are parsed straight from text or built from ShapeSettings. The texture
// tests rewrite one file between loads to show that the result follows the bytes on disk, with or
// without a picture prepared beforehand.
class RenderAssets : public test::SceneTest {};

TEST_F(RenderAssets, MaterialFileSetsEveryValue) {
    test::TempDir assets;
    test::WriteFile(assets.path() + "/materials/Ice.json", R"({"color": "#8fe3ff", "opacity": 0.5,
        "emission": [0.1, 0.2, 0.3], "specular": 0.9, "shininess": 60, "unlit": false,
        "ice": {"rimColor": "#ff0000", "rimPower": 3, "rimStrength": 0.7, "crackAmount": 0.4}})");
    MakeEngine(assets.path());
    std::string error;
    Asset<Material> m = Assets::Load<Material>("materials/Ice.json", error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->color, Color::FromHex(0x8fe3ff));
    EXPECT_FLOAT_EQ(m->opacity, 0.5f);
    EXPECT_TRUE(m->transparent());
    EXPECT_FLOAT_EQ(m->emission.b, 0.3f);
    // The file has no on/off value for ice: the presence of the "ice" object is what sets the
    // flag.
    EXPECT_TRUE(m->ice);
    EXPECT_EQ(m->rimColor, Color::FromHex(0xff0000));
    EXPECT_FLOAT_EQ(m->rimPower, 3.0f);
    EXPECT_FLOAT_EQ(m->crackAmount, 0.4f);
    EXPECT_EQ(m->path, "materials/Ice.json");
    // Compares the handles, not the contents, so a second load that built an equal material would
    // fail here.
    EXPECT_EQ(Assets::Load<Material>("materials/Ice.json", error), m) << "loaded once, shared";
}

TEST_F(RenderAssets, BadMaterialFilesNameTheFileAndTheField) {
    // The expected text has the form file, JSON path, reason. A misspelt key such as "colour" is
    // an error rather than ignored, and a fault in a nested object gives the whole path, as in
    // /ice/rimPower.
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"color": "blue"})", "materials/Bad.json: /color: expected a colour"},
        {R"({"opacity": 2})", "materials/Bad.json: /opacity: must be between 0 and 1"},
        {R"({"colour": "#ffffff"})", "materials/Bad.json: /colour: unknown key"},
        {R"({"ice": {"rimPower": "high"}})", "materials/Bad.json: /ice/rimPower: expected a number"},
        {R"({"texture": "textures/none.png"})", "materials/Bad.json: /texture: texture \"textures/none.png\": cannot read"},
        {R"([1, 2])", "materials/Bad.json: /: expected a JSON object"},
        {R"({"color": )", "materials/Bad.json: /: not valid JSON"},
    };
    // The same file name is reused with different contents, so each case gets its own folder and a
    // new engine; within one engine a material that has loaded is shared rather than read again.
    for (const Case& c : cases) {
        test::TempDir assets;
        test::WriteFile(assets.path() + "/materials/Bad.json", c.text);
        MakeEngine(assets.path());
        std::string error;
        EXPECT_FALSE(Assets::Load<Material>("materials/Bad.json", error)) << c.text;
        // Searches for a part of the message, so a parser may add detail after the expected text.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Assets::Load<Material>("materials/Missing.json", error));
    EXPECT_EQ(error, "cannot open asset \"materials/Missing.json\"");
}

TEST_F(RenderAssets, MaterialSwapAndSceneErrorsOnRenderers) {
    Scene& s = Load(R"({"objects": [{"name": "Box", "components": [
        {"type": "MeshRenderer", "shape": "Box", "materials": ["materials/render/Red.json"]}]}]})");
    auto* r = s.Find("Box")->GetComponent<MeshRenderer>();
    ASSERT_TRUE(r->mesh);
    EXPECT_EQ(r->material()->path, "materials/render/Red.json");
    std::string error;
    Asset<Material> blue = Assets::Load<Material>("materials/render/Blue.json", error);
    r->SetMaterial(blue);
    EXPECT_EQ(r->MaterialFor(0), blue.get());
    EXPECT_EQ(r->MaterialFor(3), blue.get()) << "the last material serves further submeshes";
    // Setting slot 1 on a list of one grows it to two. The empty slot then answers with null
    // itself: the last material stands in for indices past the end, not for a null entry inside
    // the list.
    r->SetMaterial(nullptr, 1);
    EXPECT_EQ(r->materials.size(), 2u);
    EXPECT_EQ(r->MaterialFor(1), nullptr);

    // One build has to report both faults, so the loader must carry on past the bad shape to reach
    // the bad material.
    std::vector<DataError> errors;
    SceneLoader::BuildScene("Bad", "scenes/Bad.json", R"({"objects": [{"name": "Box", "components": [
        {"type": "MeshRenderer", "shape": "Blob", "materials": ["materials/render/Nope.json"]}]}]})", errors);
    std::string paths;
    // The space after each path marks its end, so the searches below match a path that finishes in
    // "shape" or "materials/0", not a longer one that merely begins that way.
    for (const DataError& e : errors) paths += e.path + " ";
    EXPECT_NE(paths.find("/objects/0/components/0/shape "), std::string::npos) << paths;
    EXPECT_NE(paths.find("/objects/0/components/0/materials/0 "), std::string::npos) << paths;
}

TEST_F(RenderAssets, ShapesFillTheirSizeFacingOutwards) {
    // Three different extents, so that a shape with swapped axes shows up in the bounds check.
    MakeEngine();
    // Each shape, and the copy with fewer facets that the shadow map draws.
    const Vec3 size{1.2f, 2.0f, 0.8f};
    std::vector<ShapeSettings> shapes;
    for (MeshShape shape : {MeshShape::Box, MeshShape::RoundedBox, MeshShape::Sphere, MeshShape::Cylinder,
                            MeshShape::Capsule, MeshShape::Cone, MeshShape::Wedge}) {
        shapes.push_back({shape, size, 0.2f, 12});
        shapes.push_back(shapes.back().Coarser());
    }
    for (const ShapeSettings& settings : shapes) {
        SCOPED_TRACE(std::string(EnumName(settings.shape)) + ", " + std::to_string(settings.segments) + " segments");
        auto mesh = ProceduralMesh::Make(settings);
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        if (settings.shape == MeshShape::RoundedBox && settings.segments < 4) {
            // Six faces and twelve edges of two triangles each, and eight corners of one: 12 + 24
            // + 8 = 44 triangles, with three indices each.
            EXPECT_EQ(mesh->indices.size(), 44u * 3) << "cut flat: six faces, twelve edges, eight corners";
        }
        EXPECT_EQ(mesh->normals.size(), mesh->positions.size());
        EXPECT_EQ(mesh->uvs.size(), mesh->positions.size());
        // Round outlines of fewer facets fall short of the size across their flats.
        if (settings.segments % 4 == 0 || settings.shape == MeshShape::RoundedBox) {
            // With a multiple of four segments the outline can have a vertex at both ends of both
            // axes. A hexagon cannot: it spans 2r across its corners but about 1.73r across its
            // flats.
            for (int a = 0; a < 3; ++a) EXPECT_NEAR(mesh->bounds.size[a], size[a], 1e-4f);
        }
        // The mean of the vertices lies inside the shape because these shapes are convex. The
        // outward check below relies on that and would not hold for a shape with hollows.
        Vec3 inside{0.0f};
        for (const Vec3& p : mesh->positions) inside += p / static_cast<float>(mesh->positions.size());
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
                 c = mesh->positions[mesh->indices[i + 2]];
            Vec3 n = mesh->normals[mesh->indices[i]];
            // The cross product points to the side from which a, b, c run counter-clockwise.
            // Asking for strictly more than zero also rejects triangles without area, whose cross
            // product is zero.
            ASSERT_GT(glm::dot(glm::cross(b - a, c - a), n), 0.0f) << "winding agrees with the normal, triangle " << i / 3;
            // Measures from the inner point to the triangle's centre, so a triangle whose winding
            // and normal are both reversed, which passes the check above, is caught here.
            ASSERT_GT(glm::dot(n, (a + b + c) / 3.0f - inside), 0.0f) << "faces outwards, triangle " << i / 3;
        }
    }
    // The mesh is shared by settings, not by the settings object: equal values give the same mesh,
    // and a change in size.x alone gives another one.
    ShapeSettings box{MeshShape::Box, Vec3(1.0f), 0.1f, 12};
    EXPECT_EQ(ProceduralMesh::Shared(box), ProceduralMesh::Shared(box)) << "repeats share one mesh";
    ShapeSettings bigger = box;
    bigger.size.x = 2;
    EXPECT_NE(ProceduralMesh::Shared(box), ProceduralMesh::Shared(bigger));
}

TEST_F(RenderAssets, MeshFilesInJsonAndObj) {
    std::string error;
    // For the first triangle 0, 2, 1 the edges are (1,1,0) and (1,0,0), whose cross product is
    // (0,0,−1). The second gives the same direction, so the two corners they have in common need
    // no second copy and four positions suffice.
    auto quad = MeshFile::ParseJson("meshes/Quad.json", R"({"positions": [0,0,0, 1,0,0, 1,1,0, 0,1,0],
        "uvs": [0,0, 1,0, 1,1, 0,1], "indices": [0,2,1, 0,3,2], "submeshes": [[0, 3], [3, 3]]})", error);
    ASSERT_TRUE(quad) << error;
    EXPECT_EQ(quad->positions.size(), 4u) << "no normals given: flat, the quad's corners shared by its two halves";
    EXPECT_EQ(quad->SubmeshCount(), 2u);
    EXPECT_EQ(quad->normals[0], Vec3(0, 0, -1));
    EXPECT_EQ(quad->bounds.size, Vec3(1, 1, 0));

    // With four vertices read so far, −4, −1 and −2 mean the first, fourth and third. The second
    // face's corners start at position 3, so position 4 is its second corner, (0,1,0).
    auto obj = MeshFile::ParseObj("meshes/Piece.obj", R"(# two faces, two materials
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vn 0 0 -1
usemtl outer
f 1/1/1 3/1/1 2/1/1
usemtl inner
f -4//-1 -1//-1 -2//-1
)", error);
    ASSERT_TRUE(obj) << error;
    ASSERT_EQ(obj->SubmeshCount(), 2u);
    EXPECT_EQ(obj->GetSubmesh(1).firstIndex, 3u);
    EXPECT_EQ(obj->GetSubmesh(1).indexCount, 3u);
    EXPECT_EQ(obj->positions[4], Vec3(0, 1, 0)) << "negative references count from the end";

    // The very large numbers guard against narrowing: cut to 32 bits, 4294967298 would become the
    // valid index 2, and 4294967296 would become 0 and turn the submesh into a valid [0, 3]. Both
    // must be refused before any such cut.
    struct Case {
        bool obj;
        const char* text;
        const char* error;
    } bad[] = {
        {false, R"({"positions": [0, 0]})", "meshes/M: /positions: expected a list of numbers, 3 for each vertex"},
        {false, R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0, 1, 5]})", "meshes/M: /indices/2: index 5 past"},
        {false, R"({"positions": [0,0,0, 1,0,0, 0,1,0], "submeshes": [[0, 6]]})", "meshes/M: /submeshes/0:"},
        {false, R"({"positions": [0,0,0, 1,0,0, 0,1,0], "indices": [0, 1, 4294967298]})",
         "meshes/M: /indices/2: expected a whole number from 0 that fits 32 bits"},
        {false, R"({"positions": [0,0,0, 1,0,0, 0,1,0], "submeshes": [[4294967296, 3]]})", "meshes/M: /submeshes/0:"},
        {false, R"({"positions": [0,0,0, 1,0,0, 0,1,0], "flat": false})", "meshes/M: /normals: needed unless"},
        {true, "v 0 0 0\nv 1 0 0\nf 1 2 3\n", "meshes/M: line 3: corner \"3\" refers past"},
        {true, "v 0 0\n", "meshes/M: line 1: expected three numbers"},
        {true, "v 0 0 0\n", "meshes/M: no faces"},
    };
    for (const Case& c : bad) {
        // Stops the previous case's message from being taken for this one's.
        error.clear();
        auto mesh = c.obj ? MeshFile::ParseObj("meshes/M", c.text, error) : MeshFile::ParseJson("meshes/M", c.text, error);
        EXPECT_FALSE(mesh) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Each engine reads a texture file as it is on disk now: a changed file never comes back as its old picture.
TEST_F(RenderAssets, TextureFilesChangedOnDiskAreDecodedAgain) {
    test::TempDir assets;
    const std::string file = assets.path() + "/textures/t.png";
    std::filesystem::create_directories(assets.path() + "/textures");
    // Fills the row with 255 and then changes the first byte, the red of the first pixel. The
    // assertion returns from the lambda alone, so after a failed write the test body still goes
    // on.
    auto write = [&](int width, uint8_t red) {
        Texture picture;
        picture.width = width;
        picture.height = 1;
        picture.pixels.assign(static_cast<size_t>(width) * 4, 255);
        picture.pixels[0] = red;
        std::string error;
        ASSERT_TRUE(PngFile::Write(file, picture, error)) << error;
    };
    // The second step writes the same picture again, the third changes one colour value but not
    // the dimensions, and the fourth changes the width. A check on dimensions alone would miss the
    // third.
    struct Step {
        int width;
        uint8_t red;
    } steps[] = {{1, 10}, {1, 10}, {1, 200}, {3, 200}};
    for (const Step& step : steps) {
        write(step.width, step.red);
        MakeEngine(assets.path());
        std::string error;
        Asset<Texture> t = Assets::Load<Texture>("textures/t.png", error);
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(t->width, step.width);
        ASSERT_EQ(t->pixels.size(), static_cast<size_t>(step.width) * 4);
        EXPECT_EQ(t->pixels[0], step.red);
        EXPECT_TRUE(t->repeat);
        // Ends this engine so that the next step loads with a new one instead of being handed the
        // texture already shared.
        DestroyEngine();
    }
}

// A picture decoded ahead (on a worker, while a scene builds) stands in for
// its load only while the file holds the bytes it came from: otherwise the
// load gives the picture, or the error, of a load without it.
TEST_F(RenderAssets, TexturesDecodedAheadGiveWhatALoadOfTheFileNowGives) {
    test::TempDir assets;
    const std::string name = "textures/t.png", file = assets.path() + "/" + name;
    std::filesystem::create_directories(assets.path() + "/textures");
    struct Content {
        int width;  // 0: not a picture
        uint8_t red;
    };
    auto write = [&](Content c) {
        if (c.width == 0) return test::WriteFile(file, "not a picture");
        Texture picture;
        picture.width = c.width;
        picture.height = 1;
        picture.pixels.assign(static_cast<size_t>(c.width) * 4, 255);
        picture.pixels[0] = c.red;
        std::string error;
        ASSERT_TRUE(PngFile::Write(file, picture, error)) << error;
    };
    // Picks the preparer by asset kind and by whether it wants this name. The loop does not stop
    // at a match, so the last one found is used.
    const PreparedAssets::Preparer* decoder = nullptr;
    for (const PreparedAssets::Preparer& p : PreparedAssets::Preparers())
        if (std::string(p.kind) == AssetTraits<Texture>::kind && p.wants(name, nullptr)) decoder = &p;
    ASSERT_TRUE(decoder);
    // The order matters: the picture is prepared from the first content, then the file is
    // replaced, then it is loaded. Run is called directly here rather than on a worker, so the
    // file cannot change halfway through the decoding.
    auto load = [&](Content before, Content after, bool ahead, std::string& error) {
        MakeEngine(assets.path());
        write(before);
        if (ahead) {
            auto work = PreparedAssets::Offer(*decoder, name);
            EXPECT_TRUE(work);
            if (work) PreparedAssets::Run(*work, file, nullptr);
        }
        write(after);
        return Assets::Load<Texture>(name, error);
    };
    const Content red{1, 10}, wide{3, 200}, broken{0, 0};
    // Only the first pair leaves the content as it was prepared. The others cover a changed
    // picture, a picture that became unreadable, a bad file that was mended, and one that stays
    // bad.
    const struct {
        Content before, after;
    } cases[] = {{red, red}, {red, wide}, {red, broken}, {broken, red}, {broken, broken}};
    for (const auto& c : cases) {
        SCOPED_TRACE("from width " + std::to_string(c.before.width) + " to " + std::to_string(c.after.width));
        std::string errorAhead, errorWithout;
        Asset<Texture> ahead = load(c.before, c.after, true, errorAhead);
        Asset<Texture> without = load(c.before, c.after, false, errorWithout);
        EXPECT_EQ(errorAhead, errorWithout);
        // Both must load or both must fail. This has to stop the test on a mismatch, because the
        // lines below use both pointers after testing just one.
        ASSERT_EQ(ahead == nullptr, without == nullptr);
        EXPECT_EQ(without == nullptr, c.after.width == 0);
        if (!ahead) continue;
        EXPECT_EQ(ahead->width, without->width);
        EXPECT_EQ(ahead->height, without->height);
        EXPECT_EQ(ahead->pixels, without->pixels);
        EXPECT_EQ(ahead->repeat, without->repeat);
        EXPECT_EQ(ahead->version, without->version);
    }
    // The engine goes while its asset folder still exists: the TempDir is destroyed when the test
    // body ends, before the fixture's TearDown.
    DestroyEngine();
}
