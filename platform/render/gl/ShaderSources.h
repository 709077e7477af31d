// The GLSL of the renderer, written for both GL 3.3 core and GLSL ES 3.00
// (ShaderProgram adds the version line). Attribute locations are fixed so
// every mesh's vertex array fits every program.
#pragma once

namespace dt {

struct ShaderSources {
    enum Attribute { Position = 0, Normal = 1, Uv = 2, Model0 = 3, Tint = 7, SpriteColor = 8 };

    // Lit scene surfaces: per-instance model matrix and tint; the material's
    // features are compiled into both shaders by Feature bits.
    enum Feature {
        Textured = 1, Unlit = 2, Ice = 4, Cracked = 8, Shadows = 16, Fog = 32, Specular = 64, kFeatureCount = 7
    };
    static const char* FeatureDefine(int bit);
    static const char* const kSceneVertex;
    static const char* const kSceneFragment;
    // Depth only, into the shadow map.
    static const char* const kShadowVertex;
    static const char* const kShadowFragment;
    // UI triangles and particle billboards: position, uv, colour; one
    // program per way of using the texture, so no pixel pays for the others.
    enum SpriteMode { Plain, TexturedSprite, AlphaMask, SoftDot, GlyphOutline, kSpriteModeCount };
    static const char* SpriteModeDefine(SpriteMode mode);
    static const char* const kSpriteVertex;
    static const char* const kSpriteFragment;
};

}  // namespace dt
