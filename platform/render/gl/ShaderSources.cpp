#include "platform/render/gl/ShaderSources.h"

namespace dt {

const char* ShaderSources::FeatureDefine(int bit) {
    static const char* const names[kFeatureCount] = {"TEXTURED", "UNLIT", "ICE", "CRACKED", "SHADOWS", "FOG", "SPECULAR"};
    return bit >= 0 && bit < kFeatureCount ? names[bit] : "";
}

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

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
out vec4 vShadow;

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals through the cofactor matrix: right under any scale, no inverse.
    vec3 m0 = model[0].xyz, m1 = model[1].xyz, m2 = model[2].xyz;
    vec3 c0 = cross(m1, m2), c1 = cross(m2, m0), c2 = cross(m0, m1);
    vec3 n = normalize(c0 * aNormal.x + c1 * aNormal.y + c2 * aNormal.z) * sign(dot(m0, c0));
    vWorld = world.xyz;
    vNormal = n;
    vUv = aUv;
    vTint = aTint;
    vShadow = uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Features are compiled in or out (#define TEXTURED, UNLIT, ICE, CRACKED,
// SHADOWS, FOG, SPECULAR): a software rasteriser runs both sides of every
// branch, so a surface pays only for what its material uses.
const char* const ShaderSources::kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
in vec4 vShadow;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uOpacity;
uniform float uSpecular;
uniform float uShininess;
uniform vec4 uRim;          // rgb, strength
uniform float uRimPower;
uniform float uCrackAmount;
uniform sampler2D uTexture;
uniform sampler2D uCrackTexture;

uniform vec3 uLightDir;     // towards the light
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPos;
uniform vec2 uFog;          // start, end
uniform vec3 uFogColor;
uniform bool uOpaque;       // keeps the picture's alpha whole

out vec4 fragColor;

#ifdef SHADOWS
// 1 in the light, 0 in the shadow.
float Lit() {
    vec3 p = vShadow.xyz / vShadow.w;
    // One filtered tap: the sampler compares 2 x 2 texels and blends them. On
    // a software rasteriser each further tap costs as much as the shadow pass.
    float s = texture(uShadowMap, p);
    float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0);
    return mix(1.0, s, inside);
}
#endif

void main() {
    vec4 albedo = uColor * vTint;
#ifdef TEXTURED
    albedo *= texture(uTexture, vUv);
#endif
    float alpha = albedo.a * uOpacity;
    vec3 color = albedo.rgb;
#if !defined(UNLIT) || defined(ICE)
    vec3 n = normalize(vNormal);
#endif
#if defined(SPECULAR) || defined(ICE)
    vec3 toEye = normalize(uCameraPos - vWorld);
#endif
#ifndef UNLIT
    float diffuse = max(dot(n, uLightDir), 0.0);
#ifdef SHADOWS
    float lit = Lit();
#else
    float lit = 1.0;
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    // A shadow takes its strength from the sunlight and half of it from the
    // ambient light, so it reads on bright ground too; faces turned from the
    // sun are dark already and keep their ambient.
    float shade = mix(1.0, lit, uShadowStrength);
    float ambientShade = mix(1.0, lit, 0.5 * uShadowStrength * clamp(diffuse * 4.0, 0.0, 1.0));
    color = albedo.rgb * (ambient * ambientShade + uLightColor * diffuse * shade);
#ifdef SPECULAR
    vec3 h = normalize(uLightDir + toEye);
    color += uLightColor * uSpecular * pow(max(dot(n, h), 0.0), uShininess) * lit;
#endif
#endif
#ifdef ICE
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), uRimPower) * uRim.a;
    color = mix(color, uRim.rgb, rim);
    alpha = mix(alpha, 1.0, rim);
#ifdef CRACKED
    float crack = texture(uCrackTexture, vUv).a * uCrackAmount;
    color = mix(color, vec3(1.0), crack * 0.9);
    alpha = max(alpha, crack);
#endif
#endif
    color += uEmission;
#ifdef FOG
    float f = clamp((length(uCameraPos - vWorld) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
#endif
    fragColor = vec4(color, uOpaque ? 1.0 : alpha);
}
)";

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

const char* const ShaderSources::kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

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

uniform int uMode;          // 0 plain colour, 1 texture, 2 texture alpha as coverage, 3 soft dot
uniform sampler2D uTexture;

out vec4 fragColor;

void main() {
    vec4 c = vColor;
    if (uMode == 1) c *= texture(uTexture, vUv);
    else if (uMode == 2) c.a *= texture(uTexture, vUv).a;
    else if (uMode == 3) c.a *= 1.0 - smoothstep(0.35, 1.0, length(vUv * 2.0 - 1.0));
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";

}  // namespace dt
