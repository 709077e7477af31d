#include "platform/render/gl/ShadowMap.h"

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <iterator>

namespace dt {

namespace {
// How far behind the fitted volume casters still throw shadows into it.
constexpr float kCasterReach = 60.0f;
// How far (a share of its size) a fit may move and still use the picture drawn with the last one.
constexpr float kServingDrift = 0.05f;
// A fit keeps its size until what it must hold outgrows it or fills less than this share of it.
constexpr float kRefitBelow = 0.85f;
// Metres to spare towards and away from the light when the box's depth is
// fitted, so that it stays put while the view moves a little.
constexpr float kDepthSlack = 1.0f;

// A 16-bit depth texture of size × size for comparing lookups, attached to fbo; false when incomplete.
bool MakeDepthPicture(GLuint texture, GLuint fbo, int size) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // 16 bits: plenty over the fitted depth range, and half the memory traffic of 24.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}
}  // namespace

ShadowMap::~ShadowMap() {
    for (GLuint fbo : {pictures_[0].fbo, pictures_[1].fbo, stillFbo_})
        if (fbo) glDeleteFramebuffers(1, &fbo);
    for (GLuint texture : {pictures_[0].depth, pictures_[1].depth, stillDepth_})
        if (texture) glDeleteTextures(1, &texture);
}

bool ShadowMap::Resize(int size) {
    if (size == size_ && stillFbo_) return true;
    for (GLuint* texture : {&pictures_[0].depth, &pictures_[1].depth, &stillDepth_})
        if (!*texture) glGenTextures(1, texture);
    for (GLuint* fbo : {&pictures_[0].fbo, &pictures_[1].fbo, &stillFbo_})
        if (!*fbo) glGenFramebuffers(1, fbo);
    size_ = size;
    hasStill_ = false;
    bool ok = true;
    for (Picture& p : pictures_) {
        p.hasDrawing = false;
        ok = MakeDepthPicture(p.depth, p.fbo, size) && ok;
    }
    return MakeDepthPicture(stillDepth_, stillFbo_, size) && ok;
}

void ShadowMap::Fit(const Camera& camera, float aspect, const Vec3& lightDirection, float distance, Vec2 heights) {
    const Transform& t = camera.transform();
    Vec3 pos = t.position(), fwd = t.forward(), right = t.right(), up = t.up();
    float tanHalf = std::tan(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad * 0.5f);
    float nearD = std::max(camera.nearClip, 0.01f), farD = std::clamp(distance, nearD + 0.1f, camera.farClip);
    Vec3 corners[8];
    int k = 0;
    for (float d : {nearD, farD})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) corners[k++] = pos + fwd * d + right * (sx * tanHalf * d * aspect) + up * (sy * tanHalf * d);
    // Only the part of that slice between the heights needs shadows: a view
    // looking down reaches far below the ground, and a box fitted round
    // that would spend most of its texels on it. The part's corners are the
    // slice's corners inside the heights and its edges' crossings of them.
    Vec3 points[8 + 12 * 2];
    int count = 0;
    if (heights.x <= heights.y) {
        for (const Vec3& c : corners)
            if (c.y >= heights.x && c.y <= heights.y) points[count++] = c;
        for (int a = 0; a < 8; ++a)
            for (int bit : {1, 2, 4}) {
                int b = a | bit;
                if (b == a) continue;  // each edge once, from the corner with the bit clear
                const Vec3 &p = corners[a], &q = corners[b];
                for (float h : {heights.x, heights.y})
                    if ((p.y - h) * (q.y - h) < 0) points[count++] = glm::mix(p, q, (h - p.y) / (q.y - p.y));
            }
    }
    if (count == 0) {  // nothing between the heights: the whole slice
        std::copy(std::begin(corners), std::end(corners), points);
        count = 8;
    }
    Vec3 dir = glm::length(lightDirection) > 0 ? glm::normalize(lightDirection) : Vec3(0, -1, 0);
    Quat rotation = math::LookRotation(dir, std::abs(dir.y) > 0.99f ? math::kForward : math::kUp);
    Mat4 view = Camera::ViewMatrix(Vec3(0.0f), rotation);
    // The part's box as the light sees it, its size whole metres with one
    // to spare (kept while it holds the part well) and its place snapped to
    // whole texels, so shadows keep still while the camera moves.
    Vec3 lo(1e30f), hi(-1e30f);
    for (int i = 0; i < count; ++i) {
        Vec3 p = Vec3(view * Vec4(points[i], 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    float needed = std::max(hi.x - lo.x, hi.y - lo.y);
    float extent = fit_.extent;
    if (needed > extent || needed < extent * kRefitBelow) extent = std::ceil(needed) + 1.0f;
    // The box stays where it is while it still holds the part (its size has
    // one metre to spare), so the still picture keeps serving as the view
    // moves; its texels lie on the same grid wherever it is.
    float half = extent * 0.5f;
    const Placement& was = fit_;
    bool holds = extent == was.extent && dir == was.direction && lo.x >= was.centre.x - half &&
                 hi.x <= was.centre.x + half && lo.y >= was.centre.y - half && hi.y <= was.centre.y + half &&
                 lo.z >= was.depths.x && hi.z <= was.depths.y;
    if (holds) return;
    float texelWorld = extent / static_cast<float>(std::max(size_, 1));
    Vec2 centre = (Vec2(lo) + Vec2(hi)) * 0.5f;
    centre = glm::floor(centre / texelWorld) * texelWorld;
    Vec2 depths(lo.z - kDepthSlack, hi.z + kDepthSlack);
    // Eye space looks down -z: the light's side of the volume is at larger z.
    Mat4 proj = glm::ortho(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                           -(depths.y + kCasterReach), -depths.x);
    Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    fit_.viewProj = proj * view;
    fit_.shadowMatrix = toTexture * fit_.viewProj;
    fit_.direction = dir;
    fit_.centre = centre;
    fit_.depths = depths;
    fit_.extent = extent;
    fit_.texelWorld = texelWorld;
}

void ShadowMap::MarkDrawn(uint64_t frame) {
    Picture& p = pictures_[1 - shown_];
    p.drawn = fit_;
    p.frame = frame;
    p.hasDrawing = true;
}

void ShadowMap::ShowDrawing() { shown_ = 1 - shown_; }

void ShadowMap::MarkStillDrawn() {
    still_ = fit_;
    hasStill_ = true;
}

void ShadowMap::CopyStillPicture() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer());
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer());
}

bool ShadowMap::Serves(uint64_t frame) const {
    const Picture& p = pictures_[shown_];
    if (!p.hasDrawing || frame > p.frame + 1 || frame < p.frame) return false;
    return p.drawn.extent == fit_.extent && glm::length(p.drawn.centre - fit_.centre) <= p.drawn.extent * kServingDrift;
}

}  // namespace dt
