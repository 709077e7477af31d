// The directional light's depth picture: where it is fitted (around the part
// of the view within the light's shadow distance, snapped to whole texels so
// shadows do not crawl as the camera moves) and the GL objects behind it.
// The fit is where the next drawing goes; the picture keeps the fit it was
// drawn with, which is what lookups into it must use.
//
// Two pictures take turns: a drawing goes into the one lookups do not read,
// and becomes the picture when it is shown. A software rasteriser can then
// draw the next picture while the view that reads the last one is set up.
//
// Beside it, a still picture: the casters that have not moved lately, drawn
// once with the fit of that time. While the fit stays put and those casters
// stay as they were, a drawing starts from a copy of it and adds only what
// moves; the depths come out the same as drawing everything.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/gl/Gl.h"

namespace dt {

class Camera;

class ShadowMap {
public:
    ~ShadowMap();
    // (Re)makes the depth texture at size × size; false when the driver refuses.
    bool Resize(int size);
    // Fits the light's view around what camera sees up to distance, between
    // the heights (lowest, highest) where there is something to see; with
    // the lowest above the highest, the whole of that part of the view.
    void Fit(const Camera& camera, float aspect, const Vec3& lightDirection, float distance, Vec2 heights);

    // Where a drawing goes, and the picture that lookups read.
    GLuint framebuffer() const { return pictures_[1 - shown_].fbo; }
    GLuint texture() const { return pictures_[shown_].depth; }
    int size() const { return size_; }
    // The fit: what drawing into the map now would cover.
    const Mat4& lightViewProj() const { return fit_.viewProj; }
    // Records that the framebuffer now holds a drawing made at frame with the current fit.
    void MarkDrawn(uint64_t frame);
    // The drawing becomes the picture; the old picture takes the next drawing.
    void ShowDrawing();
    // Whether the picture drawn at frame still serves the current fit: the
    // same frame or the one before, with a box that has not moved by more
    // than a few texels' worth of its size (a camera cut redraws).
    bool Serves(uint64_t frame) const;

    // The still picture: where it is drawn, whether it was drawn with the
    // current fit, and (after drawing it) recording that it was.
    GLuint stillFramebuffer() const { return stillFbo_; }
    bool StillPictureFits() const { return hasStill_ && still_.viewProj == fit_.viewProj; }
    void MarkStillDrawn();
    // Copies the still picture into the framebuffer, which then holds what does not move.
    void CopyStillPicture();

    // Of the picture: world to shadow-map coordinates (0 … 1 in x, y and depth).
    const Mat4& shadowMatrix() const { return pictures_[shown_].drawn.shadowMatrix; }
    float texelWorldSize() const { return pictures_[shown_].drawn.texelWorld; }

private:
    struct Placement {
        Mat4 viewProj{1.0f}, shadowMatrix{1.0f};
        Vec3 direction{0.0f};
        Vec2 centre{0.0f};
        Vec2 depths{0.0f};  // nearest and farthest light-space z the box holds (before the casters' reach)
        float extent = 0.0f, texelWorld = 0.0f;
    };
    struct Picture {
        GLuint fbo = 0, depth = 0;
        Placement drawn;
        uint64_t frame = 0;
        bool hasDrawing = false;
    };
    Picture pictures_[2];
    int shown_ = 0;  // the picture lookups read
    GLuint stillFbo_ = 0, stillDepth_ = 0;
    int size_ = 0;
    Placement fit_, still_;
    bool hasStill_ = false;
};

}  // namespace dt
