// The directional light's depth picture: where it is fitted (around the part
// of the view within the light's shadow distance, snapped to whole texels so
// shadows do not crawl as the camera moves) and the GL objects behind it.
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
    // Fits the light's view around what camera sees up to distance.
    void Fit(const Camera& camera, float aspect, const Vec3& lightDirection, float distance);

    GLuint framebuffer() const { return fbo_; }
    GLuint texture() const { return depth_; }
    int size() const { return size_; }
    const Mat4& lightViewProj() const { return viewProj_; }
    // World to shadow-map coordinates (0 … 1 in x, y and depth).
    const Mat4& shadowMatrix() const { return shadowMatrix_; }
    float texelWorldSize() const { return texelWorld_; }

private:
    GLuint fbo_ = 0, depth_ = 0;
    int size_ = 0;
    Mat4 viewProj_{1.0f}, shadowMatrix_{1.0f};
    float texelWorld_ = 0.0f;
};

}  // namespace dt
