// The floor for drawing a frame: the least a GL program can do to put the
// same number of triangles over the same share of the screen with one
// directional light and one shadow map of the same size. One vertex buffer
// of a bumpy field of triangles seen from above at an angle; a depth-only
// pass into the shadow map, then one draw with the simplest lit shader (a
// Lambert term worked out per vertex and one shadow lookup per pixel).
//
// The lookup reads one texel, or with ShadowLookup::Filtered one tap that
// the sampler filters over 2 x 2 texels, as the game's does: a one-texel
// read draws stair-stepped shadow edges, so a picture with the game's soft
// edges cannot do with less than the filtered tap.
//
// A picture with translucent surfaces shades their pixels twice: what lies
// behind, then the surface blended over it. With a blended share above 0,
// one quad over that share of the picture is blended over the field with
// the same lit shader, its own shadow lookup included: the least such a
// picture can spend on it (one layer, however many overlap in ours).
#pragma once

#include "platform/math/Math.h"
#include "platform/render/gl/Gl.h"
#include "platform/render/gl/ShaderProgram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace dt::bench {

class MinimalShadowedRenderer {
public:
    enum class ShadowLookup { OneTexel, Filtered };

    // Builds triangles (at least) over coverage (0 … 1) of the picture's
    // height, from the bottom, with a shadow map of shadowSize texels a side,
    // and a blended layer over blendedShare (0 … 1) of the picture.
    bool Prepare(GlApi api, int triangles, float coverage, int shadowSize, std::string& error,
                 ShadowLookup lookup = ShadowLookup::OneTexel, float blendedShare = 0.0f) {
        coverage_ = std::clamp(coverage, 0.05f, 1.0f);
        blendedShare_ = std::clamp(blendedShare, 0.0f, 1.0f);
        shadowSize_ = shadowSize;
        if (!lit_.Build(api, "floor lit", kLitVertex, kLitFragment, error) ||
            !depth_.Build(api, "floor depth", kDepthVertex, kDepthFragment, error) ||
            !layer_.Build(api, "floor blended layer", kLayerVertex, kLayerFragment, error))
            return false;
        // A grid of n × n cells, two triangles each, every triangle its own
        // three corners (flat-shaded, as the game draws).
        const int n = std::max(1, static_cast<int>(std::ceil(std::sqrt(triangles / 2.0))));
        std::vector<float> data;
        data.reserve(static_cast<size_t>(n) * n * 6 * 6);
        auto height = [](float x, float z) { return 0.35f * std::sin(x * 1.7f) * std::cos(z * 1.3f); };
        auto corner = [&](float x, float z) { return Vec3(x, height(x, z), z); };
        const float cell = 40.0f / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                float x0 = -20.0f + cell * static_cast<float>(i), z0 = -20.0f + cell * static_cast<float>(j);
                Vec3 a = corner(x0, z0), b = corner(x0 + cell, z0), c = corner(x0 + cell, z0 + cell),
                     d = corner(x0, z0 + cell);
                AddTriangle(data, a, d, c);
                AddTriangle(data, a, c, b);
            }
        }
        vertexCount_ = static_cast<GLsizei>(data.size() / 6);
        Upload(data, 3, 3, vao_, vbo_);
        PrepareLayer();

        glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        const GLint filter = lookup == ShadowLookup::Filtered ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) error = "the floor's shadow map framebuffer is not complete";
        return complete;
    }

    ~MinimalShadowedRenderer() {
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowTexture_);
        glDeleteBuffers(1, &vbo_);
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &layerVbo_);
        glDeleteVertexArrays(1, &layerVao_);
    }

    int triangles() const { return static_cast<int>(vertexCount_ / 3); }

    void Draw(GLuint framebuffer, int width, int height) {
        const Vec3 toLight = glm::normalize(Vec3(0.4f, 1.0f, 0.3f));
        const Mat4 lightViewProj = glm::ortho(-22.0f, 22.0f, -22.0f, 22.0f, 0.1f, 80.0f) *
                                   glm::lookAt(toLight * 40.0f, Vec3(0.0f), Vec3(0, 1, 0));
        const int viewHeight = std::max(1, static_cast<int>(static_cast<float>(height) * coverage_));
        const Mat4 viewProj = glm::perspective(glm::radians(50.0f), static_cast<float>(width) / static_cast<float>(viewHeight),
                                               0.3f, 100.0f) *
                              glm::lookAt(Vec3(0.0f, 16.0f, 15.0f), Vec3(0.0f, 0.0f, -1.0f), Vec3(0, 1, 0));
        glBindVertexArray(vao_);
        // What another renderer may have left set.
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);

        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadowSize_, shadowSize_);
        glClear(GL_DEPTH_BUFFER_BIT);
        depth_.Use();
        glUniformMatrix4fv(depth_.Uniform("uViewProj"), 1, GL_FALSE, &lightViewProj[0][0]);
        glDrawArrays(GL_TRIANGLES, 0, vertexCount_);

        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
        glClearColor(0.55f, 0.75f, 0.95f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glViewport(0, 0, width, viewHeight);
        lit_.Use();
        const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
        const Mat4 shadowMatrix = bias * lightViewProj;
        glUniformMatrix4fv(lit_.Uniform("uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
        glUniformMatrix4fv(lit_.Uniform("uShadow"), 1, GL_FALSE, &shadowMatrix[0][0]);
        glUniform3f(lit_.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glUniform1i(lit_.Uniform("uShadowMap"), 0);
        glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
        if (blendedShare_ > 0.0f) {
            // Over the whole picture's height, as the share is of the whole picture.
            glViewport(0, 0, width, height);
            glDisable(GL_DEPTH_TEST);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            layer_.Use();
            glUniformMatrix4fv(layer_.Uniform("uShadow"), 1, GL_FALSE, &shadowMatrix[0][0]);
            glUniform1i(layer_.Uniform("uShadowMap"), 0);
            glBindVertexArray(layerVao_);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            glDisable(GL_BLEND);
        }
        glBindVertexArray(0);
    }

private:
    // A band across the bottom of the picture, blendedShare_ of its height,
    // each corner with a point of the field for its shadow lookup.
    void PrepareLayer() {
        const float top = -1.0f + 2.0f * blendedShare_, far = 20.0f - 40.0f * blendedShare_;
        const float corners[4][5] = {{-1, -1, -20, 0.4f, 20}, {1, -1, 20, 0.4f, 20}, {1, top, 20, 0.4f, far}, {-1, top, -20, 0.4f, far}};
        std::vector<float> data;
        for (int k : {0, 1, 2, 0, 2, 3}) data.insert(data.end(), corners[k], corners[k] + 5);
        Upload(data, 2, 3, layerVao_, layerVbo_);
    }

    // Vertices of two attributes, of first and second floats, one after another.
    static void Upload(const std::vector<float>& data, int first, int second, GLuint& vao, GLuint& vbo) {
        const GLsizei stride = static_cast<GLsizei>((first + second) * sizeof(float));
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &vbo);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, first, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, second, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(first * sizeof(float)));
        glBindVertexArray(0);
    }

    static void AddTriangle(std::vector<float>& data, const Vec3& a, const Vec3& b, const Vec3& c) {
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        for (const Vec3& p : {a, b, c}) data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }

    static constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * vec4(aPosition, 1.0); }
)";
    static constexpr const char* kDepthFragment = R"(
void main() {}
)";
    static constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uShadow;
uniform vec3 uToLight;
out vec3 vShadow;
out float vSun;
void main() {
    vShadow = (uShadow * vec4(aPosition, 1.0)).xyz;
    vSun = max(dot(aNormal, uToLight), 0.0);
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";
    static constexpr const char* kLitFragment = R"(
in vec3 vShadow;
in float vSun;
uniform highp sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
    float lit = texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.002));
    fragColor = vec4(vec3(0.45, 0.7, 0.4) * (0.35 + 0.65 * vSun * lit), 1.0);
}
)";

    static constexpr const char* kLayerVertex = R"(
layout(location = 0) in vec2 aClip;
layout(location = 1) in vec3 aWorld;
uniform mat4 uShadow;
out vec3 vShadow;
void main() {
    vShadow = (uShadow * vec4(aWorld, 1.0)).xyz;
    gl_Position = vec4(aClip, 0.0, 1.0);
}
)";
    static constexpr const char* kLayerFragment = R"(
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
    float lit = texture(uShadowMap, vec3(vShadow.xy, vShadow.z - 0.002));
    fragColor = vec4(vec3(0.75, 0.9, 1.0) * (0.35 + 0.65 * lit), 0.8);
}
)";

    ShaderProgram lit_, depth_, layer_;
    GLuint vao_ = 0, vbo_ = 0, layerVao_ = 0, layerVbo_ = 0, shadowTexture_ = 0, shadowFbo_ = 0;
    GLsizei vertexCount_ = 0;
    float coverage_ = 1.0f, blendedShare_ = 0.0f;
    int shadowSize_ = 768;
};

}  // namespace dt::bench
