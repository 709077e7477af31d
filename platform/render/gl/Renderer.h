// Draws the active scene as the main camera sees it: shadow map, opaque
// surfaces (repeats of one mesh and material in one instanced call),
// transparent surfaces sorted back to front, then what other modules queued
// (world-space UI and particle billboards, depth-tested and blended, and
// screen-space UI last). Needs a current GL context.
#pragma once

#include "platform/render/Letterbox.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/gl/GpuCache.h"
#include "platform/render/gl/ShaderProgram.h"
#include "platform/render/gl/ShaderSources.h"
#include "platform/render/gl/ShadowMap.h"

#include <memory>
#include <string>
#include <vector>

namespace dt {

class Camera;
class Light;
class MeshRenderer;
class ViewVolume;

struct RenderStats {
    int drawCalls = 0;        // all of the frame's, the shadow pass's included
    int shadowDrawCalls = 0;
    int instances = 0;        // surfaces drawn in the main pass (renderer × submesh)
    int transparent = 0;      // of which blended
    int sprites = 0;          // billboards
    int triangles = 0;        // all drawn, the shadow pass's included
    int stillShadowTriangles = 0;  // not among them: the shadow map's still casters, copied from their picture
};

class Renderer {
public:
    // What is built before the first frame. A window's first frame (the
    // loading screen's) draws sprites alone; on a software rasteriser the
    // programs and code it does not need cost it some 10 ms, and with a fresh
    // shader cache some 250 ms. SpritesFirst builds the sprite programs only,
    // and the rest when the first surface is drawn or at the next draw.
    enum class Programs { AllNow, SpritesFirst };
    explicit Renderer(GlApi api, Programs build = Programs::AllNow);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Shaders compiled and linked; else error() says which and why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Texels a side: the fit round what the view sees between the heights of
    // its things keeps a texel near 3 cm in play at this size.
    int shadowMapSize = 768;
    // A software rasteriser that is asked to read the shadow map while it is
    // still drawing it stops and waits. With this on (the default there),
    // the picture drawn in a frame serves the next one: drawn into the
    // second map before the view, it is rasterised while the view is set
    // up, and the view reads the last frame's; a shadow then trails its
    // caster by a frame. A frame with no picture from just before (the first
    // one, one after frames that were not drawn, a camera cut) draws its own
    // first, as with this off.
    bool pipelineShadows = false;

    // Draws into framebuffer (0: the window's) of width × height pixels. The
    // render queue is read, not cleared.
    void Draw(GLuint framebuffer, int width, int height) { Draw(framebuffer, PixelRect{0, 0, width, height}); }
    // Draws into the view's rectangle of framebuffer, touching no pixel outside it.
    void Draw(GLuint framebuffer, const PixelRect& view);
    const RenderStats& stats() const { return stats_; }

private:
    struct Instance {
        Mat4 model;
        Color tint;
    };
    struct Item {
        const Mesh* mesh;
        const Material* material;
        uint32_t submesh;
        uint32_t instance;  // into models_
        float depth;        // along the view, for blending order
    };
    struct Batch {
        const Mesh* mesh;
        const Material* material;
        uint32_t submesh, first, count;
    };
    struct Caster {
        const Mesh* mesh;
        uint32_t instance;  // into models_
        Vec3 centre;
        float radius;
        bool still;         // unmoved for a while: drawn into the shadow map's still picture
    };
    // A caster's shadow as drawn: which mesh, in which version, where.
    struct CasterPose {
        uint64_t mesh;
        uint32_t version;
        Mat4 model;
        bool operator==(const CasterPose&) const = default;
    };
    // A caster's pose at a drawing and the frame since which it has stood so.
    struct CasterHistory {
        const MeshRenderer* renderer;
        CasterPose pose;
        uint64_t since;
    };
    struct Lighting {
        Vec3 toLight;
        Color color;
        const Light* light;
    };

    // Fills the item lists with what view sees, and the shadow casters' list
    // with every caster, seen or not; the heights of what is seen go to seenHeights_.
    void Collect(const Camera& camera, const ViewVolume& view);
    // Of the casters, those that throw a shadow into the light's box.
    void CollectCasters(const ViewVolume& light);
    // Whether r's shadow has stood as it does now for a while (frames, not drawings).
    bool StandsStill(const MeshRenderer& r, const Mesh& shadowMesh, const Mat4& model);
    void MakeBatches(std::vector<Item>& items, std::vector<Batch>& out);
    void DrawShadows();
    void DrawSurfaces(const std::vector<Batch>& batches, bool blended);
    void WarmUpPrograms(const std::vector<Batch>& batches, bool blended);
    void WarmUp(const Material& m, int extraFeatures, bool blended, const Batch& with);
    void DrawBatch(const Batch& b);
    // The shadow program, and the plainest and the fullest surface programs:
    // every line of the scene shader compiles. False with error_ set.
    bool BuildSurfacePrograms();
    // Of a start with SpritesFirst: builds what it left, when it is needed.
    void FinishStartUp();
    // False: its program did not build. extraFeatures are compiled in besides the material's own.
    bool SetMaterial(const Material& m, bool blended, int extraFeatures = 0);
    void DrawSprites(const Camera* camera, const Mat4& viewProj, int width, int height);
    void BuildBillboards(const Camera& camera);
    void FindScreenTint(int width, int height);
    static Vec2 UiScreenSize(int width, int height);  // the pixels UI coordinates are in

    std::string error_;
    GlApi api_;
    GpuCache gpu_;
    ShaderProgram shadow_;
    struct SpriteProgram {
        ShaderProgram program;
        GLint matrix = -1, texture = -1, tint = -1, outline = -1;
    };
    SpriteProgram sprites_[ShaderSources::kSpriteModeCount];
    ShadowMap shadowMap_;
    GLuint instanceBuffer_ = 0, spriteBuffer_ = 0, spriteArray_ = 0;
    Material defaultMaterial_;
    Texture whiteTexture_;
    // Software rasterisers build machine code the first time a draw uses a
    // new mix of program, texture kind and state: up to 100 ms, on the frame
    // a panel first shows a new kind of sprite. The first frame with sprites
    // (with SpritesFirst, the draw that builds the rest) builds the usual
    // mixes with a triangle that covers no pixel, using
    // textures of both kinds (sides a power of two or not).
    bool spriteWarmUpPending_ = false;
    bool software_ = false;
    enum class StartUp { Done, FirstDraw, NextDraw } startUp_ = StartUp::Done;
    Texture warmUpTextures_[2];
    // Likewise the looks a surface takes on later: the program and code for
    // ice's first crack, and for a material read but not drawn yet (say, the
    // cracked look a block is given at its first hit), about 15 ms each, are
    // built in the pass they will draw in, by an instance that puts every
    // corner at one point.
    bool warmUpPrograms_ = false;
    uint32_t pointInstance_ = 0;
    std::vector<bool> warmed_;       // by features * 2 + blended
    uint64_t materialsWarmed_[2] = {0, 0};  // Material::LoadCount() when the pass last looked
    RenderStats stats_;
    bool shadowsDrawn_ = false;
    Color screenTint_{0, 0, 0, 0};  // a leading full-screen UI quad, mixed into the scene instead
    size_t tintBatch_ = SIZE_MAX;    // the screen UI batch it starts

    std::vector<Mat4> models_;
    std::vector<Color> tints_;
    std::vector<Item> opaqueItems_, blendedItems_, shadowItems_;
    std::vector<Caster> casters_;
    std::vector<CasterHistory> casterHistory_, lastCasterHistory_;  // in the active renderers' order
    size_t lastHistoryCursor_ = 0;
    // The still casters in the light's box and those the still picture holds;
    // when they differ, or the box moved, the still picture is drawn again.
    std::vector<Item> stillShadowItems_;
    std::vector<CasterPose> stillCasters_, pictureStillCasters_;
    bool redrawStill_ = false;
    Vec2 seenHeights_{0.0f};  // lowest and highest point of what the view sees (low above high: nothing)
    std::vector<Batch> opaque_, blended_, shadowBatches_, stillShadowBatches_;
    std::vector<Instance> instances_;
    std::vector<UiVertex> spriteVertices_;
    std::vector<uint32_t> billboardOrder_;
    std::vector<float> billboardDepth_;

    // One compiled scene program per combination of material features.
    struct SceneUniforms {
        GLint viewProj, shadowMatrix, shadowNormalOffset, color, emission, opacity, specular, shininess, rim, rimPower,
            crackAmount, texture, crackTexture, lightDir, lightColor, ambientSky, ambientGround, shadowStrength,
            cameraForward, shadowMap, cameraPos, fog, fogColor, opaque, screenTint;
    };
    struct SceneVariant {
        ShaderProgram program;
        SceneUniforms u{};
        uint64_t frame = 0;  // the frame whose shared uniforms it holds
    };
    // What every surface of the frame shares.
    struct FrameUniforms {
        Mat4 viewProj{1.0f};
        Vec3 toLight{0.0f}, cameraPos{0.0f}, cameraForward{0.0f, 0.0f, 1.0f};
        Color lightColor, sky, ground, fogColor;
        Vec2 fog{0.0f};
        float shadowStrength = 0.0f;
        bool fogOn = false;
    };
    // Null when it does not build; error (if given) then says why.
    SceneVariant* Variant(int features, std::string* error = nullptr);
    int FeaturesOf(const Material& m) const;
    void UseVariant(SceneVariant& v);

    std::unique_ptr<SceneVariant> variants_[1 << ShaderSources::kFeatureCount];
    SceneVariant* current_ = nullptr;
    FrameUniforms frameUniforms_;
    uint64_t frame_ = 0;
    GLint shadowViewProj_ = -1;
};

}  // namespace dt
