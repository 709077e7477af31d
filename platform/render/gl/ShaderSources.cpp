/*
 * Holds the GLSL bodies for three kinds of drawing (lit surfaces, shadow depth and sprites) and
 * the macro names that switch their parts on. The two lookup functions turn an enum value into the
 * bare name that the shaders test with #ifdef or #if defined. In the scene pair the vertex stage
 * does the lighting and hands over two colours, one for shade and one for what the sun adds, which
 * the fragment stage joins by the shadow lookup.
 */
#include "platform/render/gl/ShaderSources.h"

namespace dt {

// Indexed by the enum's value, so the table must keep SpriteMode's order: AlphaMask is 2 and gives
// ALPHA_MASK. mode must be below kSpriteModeCount. The sprite shader has no test for PLAIN, which
// leaves the vertex colour as it is.
const char* ShaderSources::SpriteModeDefine(SpriteMode mode) {
    static const char* const names[kSpriteModeCount] = {"PLAIN", "TEXTURED", "ALPHA_MASK", "SOFT_DOT", "OUTLINE"};
    return names[mode];
}

// Takes a bit's position, not its mask: Shadows is 16, or 1 << 4, so bit 4 gives SHADOWS. A new
// feature needs its name at the same position here. A bit outside the table gives an empty string.
const char* ShaderSources::FeatureDefine(int bit) {
    static const char* const names[kFeatureCount] = {"TEXTURED", "UNLIT", "ICE", "CRACKED", "SHADOWS", "FOG", "SPECULAR"};
    return bit >= 0 && bit < kFeatureCount ? names[bit] : "";
}

// Everything is flat-shaded, so a face's light (sun, sky, highlight, ice rim)
// is worked out at its corners and blended across it; a pixel only looks up
// the shadow, adds the sunlight where it reaches and fogs the result. On a
// software rasteriser the pixels are most of a frame's cost.
//
// Features are compiled in or out (#define TEXTURED, UNLIT, ICE, CRACKED,
// SHADOWS, FOG, SPECULAR): a surface pays only for what its material uses.
const char* const ShaderSources::kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;

uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uOpacity;
uniform float uSpecular;
uniform float uShininess;
uniform vec4 uRim;          // rgb, strength
uniform float uRimPower;

uniform vec3 uLightDir;     // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec2 uFog;          // start, end

out vec4 vShade;            // rgb: the colour where the sun does not reach; a: fog, 0 at its start, 1 at its end
out vec4 vSun;              // rgb: what the sunlight adds where it reaches; a: opacity
#ifdef SHADOWS
out vec3 vShadow;
#endif
#if defined(TEXTURED) || defined(CRACKED)
out vec2 vUv;
#endif

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 world = (model * vec4(aPosition, 1.0)).xyz;
    // Normals through the cofactor matrix: right under any scale, no inverse.
    vec3 m0 = model[0].xyz, m1 = model[1].xyz, m2 = model[2].xyz;
    vec3 c0 = cross(m1, m2), c1 = cross(m2, m0), c2 = cross(m0, m1);
    vec3 n = normalize(c0 * aNormal.x + c1 * aNormal.y + c2 * aNormal.z) * sign(dot(m0, c0));
    vec4 albedo = uColor * aTint;
    float alpha = albedo.a * uOpacity;
    vec3 shade = albedo.rgb, sun = vec3(0.0);
#if defined(SPECULAR) || defined(ICE)
    vec3 toEye = normalize(uCameraPos - world);
#endif
#ifndef UNLIT
    float diffuse = max(dot(n, uLightDir), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    // A shadow takes its strength from the sunlight and half of it from the
    // ambient light, so it reads on bright ground too; faces turned from the
    // sun are dark already and keep their ambient.
#ifdef SHADOWS
    float direct = uShadowStrength, fromAmbient = 0.5 * uShadowStrength * clamp(diffuse * 4.0, 0.0, 1.0);
#else
    float direct = 0.0, fromAmbient = 0.0;
#endif
    vec3 sunlight = uLightColor * diffuse;
    shade = albedo.rgb * (ambient * (1.0 - fromAmbient) + sunlight * (1.0 - direct));
    sun = albedo.rgb * (ambient * fromAmbient + sunlight * direct);
#ifdef SPECULAR
    vec3 h = normalize(uLightDir + toEye);
    sun += uLightColor * uSpecular * pow(max(dot(n, h), 0.0), uShininess);
#endif
#endif
#ifdef ICE
    // The fresnel rim whitens the ice and makes it solid towards its edges.
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), uRimPower) * uRim.a;
    shade = mix(shade, uRim.rgb, rim);
    sun *= 1.0 - rim;
    alpha = mix(alpha, 1.0, rim);
#endif
    shade += uEmission;
    // Fog by depth along the view: linear across a face, so exact when blended.
    float fog = (dot(world - uCameraPos, uCameraForward) - uFog.x) / max(uFog.y - uFog.x, 0.001);
    vShade = vec4(shade, fog);
    vSun = vec4(sun, alpha);
#ifdef SHADOWS
    vShadow = (uShadowMatrix * vec4(world + n * uShadowNormalOffset, 1.0)).xyz;
#endif
#if defined(TEXTURED) || defined(CRACKED)
    vUv = aUv;
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// With a shadow strength of 0.6, vShade holds 0.4 of the direct sunlight and vSun 0.6, so a
// half-lit pixel (lit 0.5) gets 0.7 of it. Cracks come after the texture, so they whiten it rather
// than being coloured by it, and before the fog, so they fade with distance too. The fog share is
// clamped here and not at the corners: between corners at -1 and 1 the middle is 0, clear of fog,
// where clamped corners would give 0.5.
const char* const ShaderSources::kSceneFragment = R"(
in vec4 vShade;
in vec4 vSun;
#ifdef SHADOWS
in vec3 vShadow;
#endif
#if defined(TEXTURED) || defined(CRACKED)
in vec2 vUv;
#endif

uniform float uCrackAmount;
uniform sampler2D uTexture;
uniform sampler2D uCrackTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uFogColor;
uniform vec4 uScreenTint;   // a full-screen colour over the picture, folded in (a: its strength)
uniform bool uOpaque;       // keeps the picture's alpha whole

out vec4 fragColor;

void main() {
#ifdef SHADOWS
    // One filtered tap: the sampler compares 2 x 2 texels and blends them.
    // Outside the map's square it reads the map's empty rim, lit; beyond its
    // far side it compares as the far side.
    float lit = texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0)));
#else
    float lit = 1.0;
#endif
    vec3 color = vShade.rgb + vSun.rgb * lit;
    float alpha = vSun.a;
#ifdef TEXTURED
    vec4 texel = texture(uTexture, vUv);
    color *= texel.rgb;
    alpha *= texel.a;
#endif
#ifdef CRACKED
    float crack = texture(uCrackTexture, vUv).a * uCrackAmount;
    color = mix(color, vec3(1.0), crack * 0.9);
    alpha = max(alpha, crack);
#endif
#ifdef FOG
    color = mix(color, uFogColor, clamp(vShade.a, 0.0, 1.0));
#endif
    // Clamped first, as the picture would hold it before the tint went over.
    fragColor = vec4(mix(clamp(color, 0.0, 1.0), uScreenTint.rgb, uScreenTint.a), uOpaque ? 1.0 : alpha);
}
)";

// Takes the model matrix from the same attribute locations as the scene shader, so one instance
// layout serves both passes. The casters are drawn where they stand; the offset along the normal
// is applied only when the scene shader looks the shadow up.
const char* const ShaderSources::kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;

uniform mat4 uLightViewProj;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)";

// The colour goes nowhere, as the shadow map's framebuffers have no colour buffer to draw to; the
// depth is written by the fixed pipeline.
const char* const ShaderSources::kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// There is no model matrix: the corners must already be in the space that uMatrix projects from.
// Colour comes per vertex at location 8, clear of the instance attributes at 3 to 7.
const char* const ShaderSources::kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 8) in vec4 aColor;

uniform mat4 uMatrix;

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

const char* const ShaderSources::kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uTexture;
uniform vec4 uScreenTint;   // as in the scene's shader; none for the screen's own UI
uniform vec2 uOutline;      // a glyph outline's width and the atlas's reach, in atlas pixels

out vec4 fragColor;

void main() {
    vec4 c = vColor;
#if defined(TEXTURED)
    c *= texture(uTexture, vUv);
#elif defined(ALPHA_MASK)
    c.a *= texture(uTexture, vUv).a;
#elif defined(SOFT_DOT)
    c.a *= 1.0 - smoothstep(0.35, 1.0, length(vUv * 2.0 - 1.0));
#elif defined(OUTLINE)
    // Red falls from 1 on the glyph to 0 at the reach; the edge stays a pixel soft at any size.
    float distance = (1.0 - texture(uTexture, vUv).r) * uOutline.y;
    c.a *= clamp((uOutline.x - distance) / max(fwidth(distance), 0.001) + 0.5, 0.0, 1.0);
#endif
    fragColor = vec4(mix(c.rgb, uScreenTint.rgb, uScreenTint.a), c.a);
}
)";

}  // namespace dt
