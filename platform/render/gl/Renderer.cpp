/*
 * Draws one frame with OpenGL: the light's shadow map first, then opaque and blended surfaces,
 * sprites in the world and last the screen's UI. Draw leads. Collect turns the active mesh
 * renderers into items that index shared lists of model matrices and tints, MakeBatches packs
 * neighbouring items into instanced batches, and DrawBatch issues them. Batches of every pass
 * share one instance buffer filled once per frame, so all of them must be made before the first is
 * drawn. Shader variants are built when a material first needs their mix of features, and take the
 * frame's common values on their first use in it.
 */
#include "platform/render/gl/Renderer.h"

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ViewVolume.h"
#include "platform/render/gl/ShaderSources.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <limits>

namespace dt {

namespace {

// Two triangles without an index buffer, so two of the four corners are stored twice.
constexpr uint32_t kQuadVertices = 6;

// Daylight for scenes without a Light.
const Vec3 kDefaultToLight = glm::normalize(Vec3(0.35f, 0.8f, -0.45f));
// Ambient colours from above and below; a Light brings its own pair and replaces both.
const Color kDefaultSky{0.6f, 0.65f, 0.75f, 1.0f}, kDefaultGround{0.35f, 0.32f, 0.3f, 1.0f};

// While a buffer is bound, OpenGL reads the pointer argument as a byte offset into it, so this
// pointer is never dereferenced.
void* Offset(size_t bytes) { return reinterpret_cast<void*>(bytes); }

// An item's submesh for the shadow map: all of the mesh's triangles at once.
constexpr uint32_t kWholeMesh = UINT32_MAX;

// A caster that has stood unmoved for this many frames joins the shadow
// map's still picture: long enough that a short pause does not redraw it twice.
constexpr uint64_t kStillAfterFrames = 30;
// How far ahead in the last drawing's list a renderer is looked for: the
// list keeps its order, so a few removed renderers shift the rest a little.
constexpr size_t kHistoryLookAhead = 8;

// Takes a Batch and an Item alike, as both have these fields. Meshes and materials are compared by
// address: two with equal contents still make separate batches.
bool SameBatch(const auto& a, const auto& b) {
    return a.mesh == b.mesh && a.submesh == b.submesh && a.material == b.material;
}

}  // namespace

// Stops at the first program that fails, before the buffers are made. With Programs::SpritesFirst
// only the sprite programs are built here and the surface programs wait for FinishStartUp.
Renderer::Renderer(GlApi api, Programs build) : api_(api) {
    for (int mode = 0; mode < ShaderSources::kSpriteModeCount; ++mode) {
        SpriteProgram& p = sprites_[mode];
        std::string define = std::string("#define ") + ShaderSources::SpriteModeDefine(ShaderSources::SpriteMode(mode)) + "\n";
        if (!p.program.Build(api, "sprite", ShaderSources::kSpriteVertex, ShaderSources::kSpriteFragment, error_, define))
            return;
        p.matrix = p.program.Uniform("uMatrix");
        p.texture = p.program.Uniform("uTexture");
        p.tint = p.program.Uniform("uScreenTint");
        p.outline = p.program.Uniform("uOutline");
    }
    if (build == Programs::AllNow && !BuildSurfacePrograms()) return;

    // Sprites have one fixed layout, so their vertex array is described here once. Instance
    // attributes start at a different offset for each batch and are set in DrawBatch instead.
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &spriteBuffer_);
    glGenVertexArrays(1, &spriteArray_);
    glBindVertexArray(spriteArray_);
    // Each glVertexAttribPointer call records the buffer bound at that moment. DrawSprites can
    // therefore refill this same buffer every frame without describing the layout again.
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(ShaderSources::Position);
    glVertexAttribPointer(ShaderSources::Position, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(ShaderSources::Uv);
    glVertexAttribPointer(ShaderSources::Uv, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(ShaderSources::SpriteColor);
    glVertexAttribPointer(ShaderSources::SpriteColor, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, color)));
    glBindVertexArray(0);

    const bool software = IsSoftwareRasteriser();
    software_ = software;
    pipelineShadows = software;
    gpu_.blendMipLevels = !software;
    // With Programs::SpritesFirst this stays false until FinishStartUp has built the surface
    // programs.
    spriteWarmUpPending_ = software && build == Programs::AllNow;
    if (build == Programs::SpritesFirst) startUp_ = StartUp::FirstDraw;
    warmUpPrograms_ = software;
    // One slot per feature mask and blend state: a feature count of 3 would give 2 << 3 = 16
    // slots, 8 masks times 2. WarmUp computes the index.
    warmed_.assign(2 << ShaderSources::kFeatureCount, false);
    for (int k = 0; k < 2; ++k) {
        Texture& t = warmUpTextures_[k];
        // One side is a power of two and the other is not, so the warm-up draws meet both kinds of
        // texture.
        t.width = t.height = k == 0 ? 4 : 6;
        t.pixels.assign(static_cast<size_t>(t.width) * t.height * 4, 255);
    }

    whiteTexture_.width = whiteTexture_.height = 1;
    whiteTexture_.pixels = {255, 255, 255, 255};
    // Starting capacity only, not a limit: the lists are cleared and refilled each frame and keep
    // their memory.
    models_.reserve(4096);
    tints_.reserve(4096);
    opaqueItems_.reserve(4096);
    shadowItems_.reserve(4096);
    casters_.reserve(4096);
    casterHistory_.reserve(4096);
    lastCasterHistory_.reserve(4096);
    instances_.reserve(8192);  // the shadow pass has instances of its own
}

// Builds the shadow program and the two extreme variants, no feature and every feature; the masks
// between are built on demand. With 3 features the full mask would be (1 << 3) - 1 = 7, binary
// 111.
bool Renderer::BuildSurfacePrograms() {
    if (!shadow_.Build(api_, "shadow", ShaderSources::kShadowVertex, ShaderSources::kShadowFragment, error_)) return false;
    shadowViewProj_ = shadow_.Uniform("uLightViewProj");
    return Variant(0, &error_) && Variant((1 << ShaderSources::kFeatureCount) - 1, &error_);
}

// Draw calls this until startUp_ is Done. A first frame without mesh renderers only moves on to
// NextDraw, and the second call then builds whatever is active; a first frame with meshes builds
// at once.
void Renderer::FinishStartUp() {
    if (startUp_ == StartUp::FirstDraw && MeshRenderer::Active().empty()) {
        startUp_ = StartUp::NextDraw;  // nothing but sprites: the first picture shows without the rest
        return;
    }
    // Set before the build, so a failed build is not tried again every frame.
    startUp_ = StartUp::Done;
    if (!BuildSurfacePrograms()) return;  // ok() turns false: the window's owner says why and ends
    spriteWarmUpPending_ = software_;
}

// The checks skip names that were never made, as when the constructor stopped at a failed program.
// The context that made the objects must still be current.
Renderer::~Renderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (spriteBuffer_) glDeleteBuffers(1, &spriteBuffer_);
    if (spriteArray_) glDeleteVertexArrays(1, &spriteArray_);
}

// Draws into view, a rectangle of the given framebuffer, and leaves framebuffer 0 bound. The steps
// lean on each other: Collect finds the heights the shadow map is fitted to, the fit decides which
// casters count, and FindScreenTint must run before the clear and the surfaces that take the tint.
void Renderer::Draw(GLuint framebuffer, const PixelRect& view) {
    const int width = view.width, height = view.height;
    stats_ = {};
    // An empty view leaves the stats at zero, and the aspect below never divides by zero.
    if (width <= 0 || height <= 0) return;
    if (startUp_ != StartUp::Done) FinishStartUp();
    if (!ok()) return;
    gpu_.FreeReleased();
    const Camera* camera = Camera::main();
    float aspect = static_cast<float>(width) / static_cast<float>(height);

    Lighting lighting{kDefaultToLight, Color{1.0f, 0.97f, 0.9f, 1.0f}, nullptr};
    if (const Light* light = Light::main()) {
        // Points from a surface towards the light, against the light's own direction; unit length,
        // as the shaders take it as a direction only.
        lighting.toLight = -glm::normalize(light->direction());
        // Intensity is folded into the colour, so channels may pass 1: 0.8 at intensity 2 gives
        // 1.6.
        lighting.color = {light->color.r * light->intensity, light->color.g * light->intensity,
                          light->color.b * light->intensity, 1.0f};
        lighting.light = light;
    }

    Mat4 viewProj(1.0f);
    shadowsDrawn_ = false;
    bool showShadowsAfterView = false;
    if (camera) {
        viewProj = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
        const Light* l = lighting.light;
        // Resize comes last in the chain, so the map is only sized when a light really wants
        // shadows, and a refused map turns them off for this frame.
        bool shadows = l && l->shadows && l->shadowStrength > 0 && shadowMap_.Resize(shadowMapSize);
        Collect(*camera, ViewVolume(viewProj));
        if (shadows) {
            // Whole metres, so the fit does not change with every small thing that comes into view.
            Vec2 heights(std::floor(seenHeights_.x), std::ceil(seenHeights_.y));
            shadowMap_.Fit(*camera, aspect, -lighting.toLight, l->shadowDistance, heights);
            CollectCasters(ViewVolume(shadowMap_.lightViewProj()));
        } else {
            // Shadow items index models_, which Collect has just refilled. Items left from an
            // earlier frame would pick up other renderers' matrices.
            shadowItems_.clear();
            stillShadowItems_.clear();
            redrawStill_ = false;
        }
        // Cleared once for all lists: each MakeBatches call appends, and a batch remembers where
        // its own run starts.
        instances_.clear();
        MakeBatches(opaqueItems_, opaque_);
        MakeBatches(blendedItems_, blended_);
        MakeBatches(shadowItems_, shadowBatches_);
        // Still casters get instances only when their picture is to be redrawn. Otherwise
        // stillShadowBatches_ keeps offsets of an older frame and must not be drawn.
        if (redrawStill_) MakeBatches(stillShadowItems_, stillShadowBatches_);
        // The index just past the real instances. The zero matrix put there for warm-ups collapses
        // a mesh to a single point, so drawing it covers no pixel.
        pointInstance_ = static_cast<uint32_t>(instances_.size());
        if (warmUpPrograms_) instances_.push_back({Mat4(0.0f), Color{}});
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // Replacing the whole store each frame lets the driver hand out fresh memory while the GPU
        // may still be reading the previous frame's instances.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                     instances_.data(), GL_STREAM_DRAW);
        if (shadows) {
            // Drawn first either way. When last frame's picture serves, the
            // view reads it while the rasteriser draws this frame's into the
            // other map, shown after the view.
            showShadowsAfterView = pipelineShadows && shadowMap_.Serves(Time::frameCount());
            DrawShadows();
            if (!showShadowsAfterView) shadowMap_.ShowDrawing();
        }
    }

    // A shadow sampler needs a depth texture bound even when uShadows skips the lookups.
    if (shadowMap_.size() == 0) shadowMap_.Resize(1);

    // The shadow pass binds its own framebuffers and sets its own viewport, so both are set here
    // after it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(view.x, view.y, width, height);
    FindScreenTint(width, height);
    Color bg = camera ? camera->backgroundColor : Color{0.62f, 0.82f, 0.96f, 1.0f};
    // The same mix the dimming quad would have made: black at alpha 0.5 turns a background of 0.6
    // into 0.3.
    bg = Color::Lerp(bg, screenTint_, screenTint_.a);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // glClear obeys the depth mask: with depth writes off, the old depths would stay.
    glDepthMask(GL_TRUE);
    glEnable(GL_SCISSOR_TEST);  // the clear keeps to the view, as the viewport keeps the drawing
    glScissor(view.x, view.y, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    if (camera) {
        const Light* l = lighting.light;
        FrameUniforms& f = frameUniforms_;
        f.viewProj = viewProj;
        f.toLight = lighting.toLight;
        f.lightColor = lighting.color;
        f.sky = l ? l->ambientSky : kDefaultSky;
        f.ground = l ? l->ambientGround : kDefaultGround;
        f.shadowStrength = l ? l->shadowStrength : 0.0f;
        f.cameraPos = camera->transform().position();
        f.cameraForward = camera->transform().forward();
        f.fogOn = l && l->fog;
        f.fog = l ? Vec2(l->fogStart, l->fogEnd) : Vec2(0.0f);
        f.fogColor = l ? l->fogColor : Color{};
        // A new number makes the common uniforms of every variant stale. current_ is dropped
        // because the shadow and sprite passes bind other programs, so the first material must
        // bind its variant again.
        ++frame_;
        current_ = nullptr;
        // Unit 2 belongs to the shadow map for the whole pass: SetMaterial only switches between
        // units 0 and 1, and UseVariant points uShadowMap here.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // counter-clockwise from outside turns clockwise through the view's flip of z
        glDisable(GL_BLEND);
        DrawSurfaces(opaque_, false);
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that an opaque target stays opaque: alpha 0.5 over 1
        // gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still hidden by opaque ones in front, but leave no depth behind, so
        // they never cut each other out.
        glDepthMask(GL_FALSE);
        DrawSurfaces(blended_, true);
        BuildBillboards(*camera);
    } else {
        spriteVertices_.clear();
    }
    DrawSprites(camera, viewProj, width, height);
    if (showShadowsAfterView) shadowMap_.ShowDrawing();

    // Depth writes go back on, as a later depth clear depends on them.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Fills the lists the passes work from. models_ and tints_ run in parallel, one entry for each
// renderer kept, and items and casters refer to them by index. It runs with shadows off too, which
// keeps the casters' still time counting.
void Renderer::Collect(const Camera& camera, const ViewVolume& view) {
    models_.clear();
    tints_.clear();
    opaqueItems_.clear();
    blendedItems_.clear();
    casters_.clear();
    // Last frame's history becomes the one StandsStill reads while it writes the new one; swapping
    // keeps the memory of both.
    std::swap(casterHistory_, lastCasterHistory_);
    casterHistory_.clear();
    lastHistoryCursor_ = 0;
    // Starts inside out, so the first seen box sets both ends. If nothing is seen it stays inside
    // out, and the shadow fit gets it that way.
    seenHeights_ = Vec2(std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest());
    Vec3 eye = camera.transform().position(), forward = camera.transform().forward();
    for (MeshRenderer* r : MeshRenderer::Active()) {
        const Mesh* mesh = r->mesh.get();
        if (!mesh || mesh->indices.empty()) continue;
        // A sphere around the mesh's box: what lies wholly outside the view
        // (and outside the light's box, for its shadow) is not drawn.
        Mat4 model = r->transform().localToWorldMatrix();
        Bounds world = mesh->bounds.Transformed(model);
        Vec3 centre = world.center;
        // Half the diagonal of the box, so the sphere holds all its corners: a 2 by 2 by 1 box
        // gives the length of (1, 1, 0.5), which is 1.5.
        float radius = glm::length(world.size * 0.5f);
        bool seen = view.Overlaps(centre, radius);
        // Something out of view may still throw its shadow into it, so casters are kept.
        if (!seen && !r->castShadows) continue;
        auto index = static_cast<uint32_t>(models_.size());
        models_.push_back(model);
        tints_.push_back(r->color);
        if (r->castShadows) {
            const Mesh* shadowMesh = r->ShadowMesh();
            casters_.push_back({shadowMesh, index, centre, radius, StandsStill(*r, *shadowMesh, model)});
        }
        if (!seen) continue;
        // Only what the camera sees widens the range; casters out of view are left out of it.
        seenHeights_ = Vec2(std::min(seenHeights_.x, world.Min().y), std::max(seenHeights_.y, world.Max().y));
        // Distance along the view direction, not straight to the eye, and negative behind it. It
        // is taken at the box's centre, so all submeshes of a renderer share it.
        float depth = glm::dot(centre - eye, forward);
        size_t submeshes = mesh->SubmeshCount();
        for (size_t s = 0; s < submeshes; ++s) {
            if (mesh->GetSubmesh(s).indexCount == 0) continue;
            const Material* m = r->MaterialFor(s);
            if (!m) m = &defaultMaterial_;
            // A renderer's tint can make an opaque material blend: tint alpha 0.5 sends the item
            // to the blended list, while 0.9995 still counts as opaque.
            bool blended = m->transparent() || r->color.a < 0.999f;
            (blended ? blendedItems_ : opaqueItems_).push_back({mesh, m, static_cast<uint32_t>(s), index, depth});
        }
    }
    // Opaque: grouped so repeats draw together, near to far within a group;
    // groups in the order their materials and meshes were made, the same in
    // every run. Blended: far to near.
    std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const Item& a, const Item& b) {
        // Sorting by material first also saves state changes, as DrawSurfaces sets a material only
        // when it differs from the batch before.
        if (a.material != b.material) return a.material->order.value() < b.material->order.value();
        if (a.mesh != b.mesh) return a.mesh->order.value() < b.mesh->order.value();
        if (a.submesh != b.submesh) return a.submesh < b.submesh;
        return a.depth < b.depth;  // near first: hidden fragments fail the depth test early
    });
    std::sort(blendedItems_.begin(), blendedItems_.end(), [](const Item& a, const Item& b) {
        // std::sort does not keep the order of equals, so renderers at one depth fall back to
        // their index and do not swap places between frames.
        return a.depth != b.depth ? a.depth > b.depth : a.instance < b.instance;
    });
}

// True once the caster has kept its pose for kStillAfterFrames: unchanged since frame 100, it
// counts as still from frame 130. Each call also writes this frame's history entry, so it must run
// once per caster, in list order.
bool Renderer::StandsStill(const MeshRenderer& r, const Mesh& shadowMesh, const Mat4& model) {
    // The mesh's version is part of the pose, so a mesh edited in place counts as having moved.
    CasterPose pose{shadowMesh.order.value(), shadowMesh.version, model};
    const uint64_t now = Time::frameCount();
    uint64_t since = now;
    // Searches at most eight entries from where the last match ended. With the cursor at 5 and two
    // renderers removed, the match is at 7 and the cursor moves to 8. Without a match the cursor
    // stays and the caster starts anew.
    const size_t end = std::min(lastHistoryCursor_ + kHistoryLookAhead, lastCasterHistory_.size());
    for (size_t k = lastHistoryCursor_; k < end; ++k) {
        const CasterHistory& was = lastCasterHistory_[k];
        // Only the address is compared: the renderer from last frame may be gone and must not be
        // read through this pointer.
        if (was.renderer != &r) continue;
        lastHistoryCursor_ = k + 1;
        if (was.pose == pose) since = was.since;
        break;
    }
    casterHistory_.push_back({&r, pose, since});
    return now - since >= kStillAfterFrames;
}

// Splits the casters that touch the light's box into moving and still ones, then decides whether
// the still picture can be kept. It needs the shadow map already fitted for this frame.
void Renderer::CollectCasters(const ViewVolume& light) {
    shadowItems_.clear();
    stillShadowItems_.clear();
    for (const Caster& c : casters_)
        if (light.Overlaps(c.centre, c.radius))
            (c.still ? stillShadowItems_ : shadowItems_).push_back({c.mesh, nullptr, kWholeMesh, c.instance, 0.0f});
    // Only the mesh matters, whatever the materials.
    for (std::vector<Item>* items : {&shadowItems_, &stillShadowItems_})
        std::sort(items->begin(), items->end(), [](const Item& a, const Item& b) {
            // The index as tie-break gives equal scenes equal lists, which the comparison of still
            // casters below depends on.
            return a.mesh != b.mesh ? a.mesh->order.value() < b.mesh->order.value() : a.instance < b.instance;
        });
    // Records what the still picture would show: mesh, version and placement of each still caster,
    // in drawing order.
    stillCasters_.clear();
    for (const Item& it : stillShadowItems_) stillCasters_.push_back({it.mesh->order.value(), it.mesh->version, models_[it.instance]});
    // If one of three still casters starts to move, the list shrinks to two, differs from the
    // drawn one and forces a redraw without it. An empty list needs no picture, since DrawShadows
    // then draws the moving casters alone.
    redrawStill_ = !stillShadowItems_.empty() && (!shadowMap_.StillPictureFits() || stillCasters_ != pictureStillCasters_);
}

// Joins only neighbours, so the order of the items is kept, which blending needs. Items of kinds A
// A B A become three batches with counts 2, 1 and 1. Instances are appended in the same order, so
// each batch owns one unbroken run.
void Renderer::MakeBatches(std::vector<Item>& items, std::vector<Batch>& out) {
    out.clear();
    for (const Item& it : items) {
        if (out.empty() || !SameBatch(out.back(), it))
            out.push_back({it.mesh, it.material, it.submesh, static_cast<uint32_t>(instances_.size()), 0});
        instances_.push_back({models_[it.instance], tints_[it.instance]});
        out.back().count++;
    }
}

// Draws the casters into the shadow map. Without still casters it clears and draws directly; with
// them it refreshes the still picture if needed, copies it and draws the moving casters on top.
// The instance buffer must be filled beforehand.
void Renderer::DrawShadows() {
    const int size = shadowMap_.size();
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    // A map 1024 wide gets a scissor of 1022 starting at 1, so texels 0 and 1023 are never drawn
    // to.
    glScissor(1, 1, size - 2, size - 2);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Only the faces turned away from the light: half the work, and lit faces do not shadow themselves.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths away from the light, more so on faces steep to it, so rounding does not
    // make a surface shadow itself.
    glPolygonOffset(2.0f, 4.0f);
    shadow_.Use();
    glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, glm::value_ptr(shadowMap_.lightViewProj()));
    // Casters draw inside a rim of one texel that stays clear: lookups
    // outside the map clamp to the rim and read as lit.
    auto drawCasters = [&](GLuint framebuffer, const std::vector<Batch>& batches) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // glClear obeys the scissor, so it is lifted for the clear; otherwise the rim would keep
        // old depths.
        glDisable(GL_SCISSOR_TEST);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        for (const Batch& b : batches) {
            DrawBatch(b);
            stats_.shadowDrawCalls++;
        }
    };
    if (stillShadowItems_.empty()) {
        drawCasters(shadowMap_.framebuffer(), shadowBatches_);
    } else {
        // The nearest depth wins whatever the order, so the still picture and
        // the moving casters drawn over a copy of it make the same map.
        if (redrawStill_) {
            drawCasters(shadowMap_.stillFramebuffer(), stillShadowBatches_);
            shadowMap_.MarkStillDrawn();
            // Remembered only once the picture is drawn, so next frame's comparison is with what
            // the picture really holds.
            pictureStillCasters_ = stillCasters_;
            redrawStill_ = false;
        } else {
            // Counts the triangles the kept picture saved from being drawn again.
            for (const Item& it : stillShadowItems_) stats_.stillShadowTriangles += static_cast<int>(it.mesh->indices.size() / 3);
        }
        glDisable(GL_SCISSOR_TEST);  // the copy takes the rim too
        // The moving casters below go into whatever framebuffer is bound after this call, so it
        // must leave the map being drawn bound.
        shadowMap_.CopyStillPicture();
        glEnable(GL_SCISSOR_TEST);
        for (const Batch& b : shadowBatches_) {
            DrawBatch(b);
            stats_.shadowDrawCalls++;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glCullFace(GL_BACK);
    shadowMap_.MarkDrawn(Time::frameCount());
    // FeaturesOf reads this: surfaces get the shadow feature only in frames where a map was drawn.
    shadowsDrawn_ = true;
}

// Sets a material when it changes and draws its batches. If its variant cannot be built, usable
// stays false and every batch of that run is skipped.
void Renderer::DrawSurfaces(const std::vector<Batch>& batches, bool blended) {
    const Material* current = nullptr;
    bool usable = false;
    for (const Batch& b : batches) {
        if (b.material != current) {
            usable = SetMaterial(*b.material, blended);
            current = b.material;
        }
        if (!usable) continue;
        DrawBatch(b);
        stats_.instances += static_cast<int>(b.count);
        if (blended) stats_.transparent += static_cast<int>(b.count);
    }
    // Runs after the real batches because it leaves other materials set, and needs at least one
    // batch to borrow a mesh from.
    if (warmUpPrograms_ && !batches.empty()) WarmUpPrograms(batches, blended);
}

// Draws feature mixes that will be needed soon as an invisible point, so that their first real use
// does not pause the picture. The stats are put back afterwards, since nothing of this is seen.
void Renderer::WarmUpPrograms(const std::vector<Batch>& batches, bool blended) {
    const RenderStats counted = stats_;
    for (const Batch& b : batches) {
        const Material& m = *b.material;
        // Ice at crack amount 0 does not have the Cracked feature yet; its variant is readied
        // before the first crack shows.
        if (m.ice && m.crackTexture && m.crackAmount <= 0) WarmUp(m, ShaderSources::Cracked, blended, b);
    }
    const int pass = blended ? 1 : 0;
    // The loaded materials are walked only when the count has changed, separately for opaque and
    // blended. A pass without batches does not get here, so its walk waits for a later frame.
    if (materialsWarmed_[pass] != Material::LoadCount()) {
        materialsWarmed_[pass] = Material::LoadCount();
        for (const std::weak_ptr<const Material>& loaded : Material::Loaded())
            if (auto m = loaded.lock(); m && m->transparent() == blended) WarmUp(*m, 0, blended, batches.front());
    }
    stats_ = counted;
}

void Renderer::WarmUp(const Material& m, int extraFeatures, bool blended, const Batch& with) {
    // Mask times two, plus one when blended: mask 5 goes to slot 10 opaque and slot 11 blended.
    auto slot = static_cast<size_t>((FeaturesOf(m) | extraFeatures) * 2 + (blended ? 1 : 0));
    if (warmed_[slot]) return;
    // Marked before trying, so a variant that fails is not attempted again.
    warmed_[slot] = true;
    if (SetMaterial(m, blended, extraFeatures)) DrawBatch({with.mesh, &m, with.submesh, pointInstance_, 1});
}

// Draws one batch with its instances. The vertex array belongs to the mesh, so the instance
// attributes are pointed anew at this batch's run for every draw.
void Renderer::DrawBatch(const Batch& b) {
    const GpuCache::MeshBuffers& buffers = gpu_.Get(*b.mesh);
    glBindVertexArray(buffers.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // With an Instance of 80 bytes, a batch starting at instance 3 has base 240: the matrix
    // columns lie at 240, 256, 272 and 288, and the tint at 304.
    size_t base = static_cast<size_t>(b.first) * sizeof(Instance);
    for (int column = 0; column < 4; ++column) {
        GLuint loc = ShaderSources::Model0 + column;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + column * sizeof(Vec4)));
        // Divisor 1 moves the attribute on once per instance rather than once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
    glEnableVertexAttribArray(ShaderSources::Tint);
    glVertexAttribPointer(ShaderSources::Tint, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          Offset(base + offsetof(Instance, tint)));
    glVertexAttribDivisor(ShaderSources::Tint, 1);
    Mesh::Submesh sub = b.submesh == kWholeMesh ? Mesh::Submesh{0, static_cast<uint32_t>(b.mesh->indices.size())}
                                                : b.mesh->GetSubmesh(b.submesh);
    // The offset into the index buffer is in bytes: first index 12 becomes 48.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            Offset(sub.firstIndex * sizeof(uint32_t)), static_cast<GLsizei>(b.count));
    stats_.drawCalls++;
    stats_.triangles += static_cast<int>(sub.indexCount / 3 * b.count);
}

// Depends on the frame as well as the material: shadowsDrawn_ and the fog setting must be settled
// before surfaces are drawn, and one material may use different variants in different frames.
int Renderer::FeaturesOf(const Material& m) const {
    using S = ShaderSources;
    int f = 0;
    if (m.texture) f |= S::Textured;
    if (m.unlit) f |= S::Unlit;
    if (m.ice) f |= S::Ice;
    if (m.ice && m.crackTexture && m.crackAmount > 0) f |= S::Cracked;
    if (shadowsDrawn_ && !m.unlit) f |= S::Shadows;
    if (frameUniforms_.fogOn) f |= S::Fog;
    if (m.specular > 0 && !m.unlit) f |= S::Specular;
    return f;
}

// Returns the variant for a feature mask, building it on first request, or null if it cannot be
// built. error may be null when the caller does not want the reason.
Renderer::SceneVariant* Renderer::Variant(int features, std::string* error) {
    std::unique_ptr<SceneVariant>& slot = variants_[features];
    // A failed build leaves its slot filled but without a program, so later requests return null
    // at once instead of compiling again.
    if (slot) return slot->program.id() ? slot.get() : nullptr;
    slot = std::make_unique<SceneVariant>();
    std::string defines;
    for (int bit = 0; bit < ShaderSources::kFeatureCount; ++bit)
        if (features & (1 << bit)) defines += std::string("#define ") + ShaderSources::FeatureDefine(bit) + "\n";
    std::string why;
    if (!slot->program.Build(api_, "scene", ShaderSources::kSceneVertex, ShaderSources::kSceneFragment, why, defines)) {
        if (error) *error = why + " (with " + (defines.empty() ? std::string("no features") : defines) + ")";
        return nullptr;  // its surfaces are skipped
    }
    const ShaderProgram& s = slot->program;
    // Filled by position, so this order must match the fields of SceneUniforms. OpenGL gives
    // location -1 for a uniform a variant does not use, and ignores values sent there.
    slot->u = {s.Uniform("uViewProj"),     s.Uniform("uShadowMatrix"),   s.Uniform("uShadowNormalOffset"),
               s.Uniform("uColor"),        s.Uniform("uEmission"),       s.Uniform("uOpacity"),
               s.Uniform("uSpecular"),     s.Uniform("uShininess"),      s.Uniform("uRim"),
               s.Uniform("uRimPower"),     s.Uniform("uCrackAmount"),    s.Uniform("uTexture"),
               s.Uniform("uCrackTexture"), s.Uniform("uLightDir"),       s.Uniform("uLightColor"),
               s.Uniform("uAmbientSky"),   s.Uniform("uAmbientGround"),  s.Uniform("uShadowStrength"),
               s.Uniform("uCameraForward"), s.Uniform("uShadowMap"),     s.Uniform("uCameraPos"),
               s.Uniform("uFog"),          s.Uniform("uFogColor"),       s.Uniform("uOpaque"),
               s.Uniform("uScreenTint")};
    return slot.get();
}

// Binds a variant and sends the frame's common values on its first use in the frame. Uniforms stay
// with their program, so for variants A, B, A the third call only binds.
void Renderer::UseVariant(SceneVariant& v) {
    v.program.Use();
    current_ = &v;
    if (v.frame == frame_) return;
    v.frame = frame_;
    const FrameUniforms& f = frameUniforms_;
    const SceneUniforms& u = v.u;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadowMap_.shadowMatrix()));
    // Set in world units, one and a half shadow texels: texels of 0.04 give an offset of 0.06.
    glUniform1f(u.shadowNormalOffset, shadowMap_.texelWorldSize() * 1.5f);
    glUniform3fv(u.lightDir, 1, glm::value_ptr(f.toLight));
    glUniform3f(u.lightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b);
    glUniform3f(u.ambientSky, f.sky.r, f.sky.g, f.sky.b);
    glUniform3f(u.ambientGround, f.ground.r, f.ground.g, f.ground.b);
    glUniform1f(u.shadowStrength, f.shadowStrength);
    glUniform3fv(u.cameraForward, 1, glm::value_ptr(f.cameraForward));
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(f.cameraPos));
    glUniform2f(u.fog, f.fog.x, f.fog.y);
    glUniform3f(u.fogColor, f.fogColor.r, f.fogColor.g, f.fogColor.b);
    glUniform4f(u.screenTint, screenTint_.r, screenTint_.g, screenTint_.b, screenTint_.a);
    glUniform1i(u.texture, 0);
    glUniform1i(u.crackTexture, 1);
    glUniform1i(u.shadowMap, 2);
}

// Makes a material current for the next draws, or returns false if its variant is unavailable.
// extraFeatures lets a warm-up ask for features the material does not show yet.
bool Renderer::SetMaterial(const Material& m, bool blended, int extraFeatures) {
    SceneVariant* v = Variant(FeaturesOf(m) | extraFeatures);
    if (!v) return false;
    if (v != current_ || v->frame != frame_) UseVariant(*v);
    const SceneUniforms& u = v->u;
    glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(u.emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform1f(u.opacity, m.opacity);
    glUniform1f(u.specular, m.specular);
    glUniform1f(u.shininess, m.shininess);
    glUniform1i(u.opaque, blended ? 0 : 1);
    glUniform4f(u.rim, m.rimColor.r, m.rimColor.g, m.rimColor.b, m.rimStrength);
    // Zero and negative powers become 0.01; GLSL leaves pow undefined for a base of zero with such
    // an exponent.
    glUniform1f(u.rimPower, std::max(m.rimPower, 0.01f));
    glUniform1f(u.crackAmount, m.crackAmount);
    glActiveTexture(GL_TEXTURE0);
    // White stands in where there is no texture, so the unit never keeps the previous material's
    // picture.
    glBindTexture(GL_TEXTURE_2D, gpu_.Get(m.texture ? *m.texture : whiteTexture_));
    glActiveTexture(GL_TEXTURE1);
    // During a warm-up the crack texture is bound even at crack amount 0, to match the variant
    // asked for.
    bool cracked = m.ice && m.crackTexture && (m.crackAmount > 0 || (extraFeatures & ShaderSources::Cracked));
    glBindTexture(GL_TEXTURE_2D, gpu_.Get(cracked ? *m.crackTexture : whiteTexture_));
    return true;
}

void Renderer::BuildBillboards(const Camera& camera) {
    // The queue's UI triangles come first, then two triangles per billboard, far to near.
    const RenderQueue& q = RenderQueue::Current();
    // UI vertices keep their places at the front, so each UI batch's firstVertex holds unchanged
    // in the combined buffer.
    spriteVertices_.assign(q.uiVertices.begin(), q.uiVertices.end());
    const Transform& t = camera.transform();
    Vec3 eye = t.position(), forward = t.forward(), right = t.right(), up = t.up();
    // Indices are sorted instead of the billboards, as the queue is read-only here. DrawSprites
    // walks the same order to find the textures.
    billboardOrder_.resize(q.billboards.size());
    billboardDepth_.resize(q.billboards.size());
    for (size_t i = 0; i < q.billboards.size(); ++i) {
        billboardOrder_[i] = static_cast<uint32_t>(i);
        billboardDepth_[i] = glm::dot(q.billboards[i].position - eye, forward);
    }
    std::sort(billboardOrder_.begin(), billboardOrder_.end(),
              [&](uint32_t a, uint32_t b) { return billboardDepth_[a] > billboardDepth_[b]; });
    for (uint32_t i : billboardOrder_) {
        const Billboard& b = q.billboards[i];
        float a = b.rotation * math::kDeg2Rad, half = b.size * 0.5f;
        // Turns the camera's axes in the screen's plane: at 0 degrees r is right and u is up, at
        // 90 degrees r is up and u is left. A size of 2 reaches one unit each way.
        Vec3 r = (right * std::cos(a) + up * std::sin(a)) * half;
        Vec3 u = (up * std::cos(a) - right * std::sin(a)) * half;
        UiVertex c[4] = {{b.position - r - u, {0, 0}, b.color},
                         {b.position + r - u, {1, 0}, b.color},
                         {b.position + r + u, {1, 1}, b.color},
                         {b.position - r + u, {0, 1}, b.color}};
        for (int k : {0, 1, 2, 0, 2, 3}) spriteVertices_.push_back(c[k]);
    }
}

// Draws from one vertex buffer in two parts: with a camera, world UI and billboards under the
// camera's matrix, then the screen UI in pixels. Without a camera only the second part runs.
void Renderer::DrawSprites(const Camera* camera, const Mat4& viewProj, int width, int height) {
    const RenderQueue& q = RenderQueue::Current();
    if (!camera) spriteVertices_.assign(q.uiVertices.begin(), q.uiVertices.end());
    if (spriteVertices_.empty()) return;
    const bool warmUp = spriteWarmUpPending_;
    // A frame without a camera warms only the screen's modes, so the flag stays set until a frame
    // with one.
    spriteWarmUpPending_ = warmUp && !camera;  // the world's mixes still to come
    if (warmUp) spriteVertices_.insert(spriteVertices_.end(), 3, UiVertex{});  // one point: no pixel
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVertices_.size() * sizeof(UiVertex)),
                 spriteVertices_.data(), GL_STREAM_DRAW);
    glBindVertexArray(spriteArray_);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    using Mode = ShaderSources::SpriteMode;
    // draw reads matrix and tint through these pointers when it switches programs, so they can be
    // repointed between the world and the screen part.
    const Mat4* matrix = &viewProj;
    const Color noTint{0, 0, 0, 0};
    const Color* tint = &screenTint_;
    int current = -1;
    auto draw = [&](const Texture* texture, Mode mode, uint32_t first, uint32_t count, float outline = 0.0f) {
        if (count == 0) return;
        if (mode != current) {
            const SpriteProgram& p = sprites_[mode];
            p.program.Use();
            glUniform1i(p.texture, 0);
            glUniformMatrix4fv(p.matrix, 1, GL_FALSE, glm::value_ptr(*matrix));
            glUniform4f(p.tint, tint->r, tint->g, tint->b, tint->a);
            current = mode;
        }
        // Sent for every outlined batch, because neighbouring batches in this mode may differ in
        // outline width.
        if (mode == Mode::GlyphOutline) glUniform2f(sprites_[mode].outline, outline, UiBatch::kOutlineReach);
        glBindTexture(GL_TEXTURE_2D, gpu_.Get(texture ? *texture : whiteTexture_));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
        stats_.drawCalls++;
    };
    auto warm = [&](std::initializer_list<Mode> textured, std::initializer_list<Mode> untextured) {
        if (!warmUp) return;
        const int counted = stats_.drawCalls;
        // The last three vertices of the buffer, the identical ones appended above.
        const auto point = static_cast<uint32_t>(spriteVertices_.size() - 3);
        for (Mode mode : untextured) draw(nullptr, mode, point, 3);
        for (Mode mode : textured)
            for (const Texture& t : warmUpTextures_)
                if (mode == Mode::TexturedSprite || &t == &warmUpTextures_[0])  // font atlases are powers of two
                    draw(&t, mode, point, 3, 1.0f);
        stats_.drawCalls = counted;
    };
    // The checks go by rank: no texture wins over an outline, and an outline wins over an alpha
    // mask.
    auto uiMode = [](const UiBatch& b) {
        if (!b.texture) return Mode::Plain;
        if (b.outline > 0) return Mode::GlyphOutline;
        return b.alphaMask ? Mode::AlphaMask : Mode::TexturedSprite;
    };
    size_t uiCount = q.uiVertices.size();
    if (camera) {
        // In the world: depth-tested against the scene, not writing depth.
        glEnable(GL_DEPTH_TEST);
        // A batch that would reach past the UI vertices is skipped, as it would otherwise draw
        // billboard corners.
        for (const UiBatch& b : q.uiBatches)
            if (b.worldSpace && b.firstVertex + b.vertexCount <= uiCount)
                draw(b.texture, uiMode(b), b.firstVertex, b.vertexCount, b.outline);
        // Billboards in runs of one texture.
        auto first = static_cast<uint32_t>(uiCount);
        // Only neighbours are joined, to keep far to near. Textures A A B A make three draws,
        // starting 0, 12 and 18 vertices after the UI's.
        for (size_t k = 0; k < billboardOrder_.size();) {
            const Texture* tex = q.billboards[billboardOrder_[k]].texture;
            size_t end = k;
            while (end < billboardOrder_.size() && q.billboards[billboardOrder_[end]].texture == tex) ++end;
            draw(tex, tex ? Mode::TexturedSprite : Mode::SoftDot, first + static_cast<uint32_t>(k * 6), static_cast<uint32_t>((end - k) * 6));
            k = end;
        }
        stats_.sprites = static_cast<int>(billboardOrder_.size());
        warm({Mode::TexturedSprite}, {Mode::Plain, Mode::SoftDot});
    }
    // Screen space last, in pixels of the Screen (origin bottom left).
    glDisable(GL_DEPTH_TEST);
    Vec2 screen = UiScreenSize(width, height);
    // A depth range far past any element, so one turned out of the screen's
    // plane (a key icon spinning about its up axis) is not clipped to a sliver.
    constexpr float kUiDepth = 1e5f;
    // Positions are in Screen pixels, whatever the view's size: with a Screen 1920 wide and a view
    // of 960, x = 960 lands in the middle, at view pixel 480.
    Mat4 ortho = glm::ortho(0.0f, screen.x, 0.0f, screen.y, -kUiDepth, kUiDepth);
    matrix = &ortho;
    tint = &noTint;
    // Forces the next draw to set its program's uniforms again, now with the pixel matrix and no
    // tint. The screen UI lies above the dimming quad and must keep its own colours.
    current = -1;
    for (size_t i = 0; i < q.uiBatches.size(); ++i) {
        const UiBatch& b = q.uiBatches[i];
        if (b.worldSpace || b.firstVertex + b.vertexCount > uiCount) continue;
        // A batch of 18 vertices draws its last 12; one holding just the quad is left with 0, and
        // draw returns at once.
        uint32_t skip = i == tintBatch_ ? kQuadVertices : 0;  // the tint, folded in already
        draw(b.texture, uiMode(b), b.firstVertex + skip, b.vertexCount - skip, b.outline);
    }
    warm({Mode::TexturedSprite, Mode::AlphaMask, Mode::GlyphOutline}, {Mode::Plain});
}

// Each axis falls back on its own to the view's size while Screen has none.
Vec2 Renderer::UiScreenSize(int width, int height) {
    return {static_cast<float>(Screen::width() > 0 ? Screen::width() : width),
            static_cast<float>(Screen::height() > 0 ? Screen::height() : height)};
}

// Leaves a clear tint and no batch whenever a check fails, and the quad is then drawn like any
// other UI.
void Renderer::FindScreenTint(int width, int height) {
    // A screen UI that starts with one plain quad of one colour over the
    // whole screen (the dimming behind a panel) would blend every pixel once
    // more. Blending is linear, so mixing that colour into everything drawn
    // before it, the background included, gives the same picture.
    screenTint_ = {0, 0, 0, 0};
    // Matches no batch index, so DrawSprites skips nothing.
    tintBatch_ = SIZE_MAX;
    const RenderQueue& q = RenderQueue::Current();
    size_t first = 0;
    while (first < q.uiBatches.size() && q.uiBatches[first].worldSpace) ++first;
    // Only the first batch of the screen UI can be folded in: one further on would also cover UI
    // drawn before it, which takes no tint.
    if (first == q.uiBatches.size()) return;
    const UiBatch& b = q.uiBatches[first];
    if (b.texture || b.vertexCount < kQuadVertices || b.firstVertex + b.vertexCount > q.uiVertices.size()) return;
    const UiVertex* v = &q.uiVertices[b.firstVertex];
    Vec2 lo(v[0].position), hi(v[0].position);
    for (uint32_t k = 1; k < kQuadVertices; ++k) {
        lo = glm::min(lo, Vec2(v[k].position));
        hi = glm::max(hi, Vec2(v[k].position));
    }
    Vec2 screen = UiScreenSize(width, height);
    // The quad may hang over the edges but must not fall short of any, or untouched pixels would
    // be tinted too.
    if (lo.x > 0 || lo.y > 0 || hi.x < screen.x || hi.y < screen.y) return;
    float area = 0;
    for (uint32_t k = 0; k < kQuadVertices; ++k) {
        Vec2 p(v[k].position);
        // Exact comparison works here because lo and hi are copies of these very coordinates.
        bool corner = (p.x == lo.x || p.x == hi.x) && (p.y == lo.y || p.y == hi.y);
        if (!corner || !(v[k].color == v[0].color)) return;
        if (k % 3 == 2) {
            Vec2 a(v[k - 2].position), c(v[k - 1].position);
            area += std::abs((c.x - a.x) * (p.y - a.y) - (p.x - a.x) * (c.y - a.y)) * 0.5f;
        }
    }
    if (area < (hi.x - lo.x) * (hi.y - lo.y) * 0.999f) return;  // two triangles on one half
    // Set together: the tint goes into the background, the surfaces and the world's sprites, and
    // the index makes DrawSprites leave out the quad, so the colour is not applied twice.
    screenTint_ = v[0].color;
    tintBatch_ = first;
}

}  // namespace dt
