/*
 * Holds the GLSL text of three programs: lit meshes and water, the sky background, and 2D screen
 * drawing. The bodies carry no version line; it comes from `prefix()`, and the variant defines
 * have to stand between it and the body. The sky gradient is pasted into the mesh shaders and the
 * sky shader, so reflections match the background. In it, directions below the horizon reach the
 * bottom colour by d.y = -1/3: at -0.2 the base is 0.6, and 0.6^0.7 is about 0.70. Names and types
 * of a vertex shader's outputs must match the inputs of its fragment shader.
 */
#include "engine/render/Shaders.h"

namespace sky::shaders {

// GLSL wants `#version` ahead of everything else, so this text must come first in the source. GLES
// fragment shaders have no default float precision and would not compile without the precision
// line; desktop GLSL needs none. Both strings end in a newline, so a `#define` can follow directly
// on its own line.
std::string prefix(Api api) {
    return api == Api::GLES ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Shared by the mesh and sky shaders: sky gradient and fog. The software rasteriser runs both
// sides of every branch, so the gradient takes one pow() and the sun's glow is built from
// squarings (s^12 and s^400) rather than pow().
#define SKY_COMMON                                                                           \
    "uniform vec3 uSkyTop; uniform vec3 uSkyHorizon; uniform vec3 uSkyBottom;\n"            \
    "uniform vec3 uSunDir; uniform vec3 uSunColor;\n"                                        \
    "vec3 skyColor(vec3 d) {\n"                                                              \
    "  bool up = d.y > 0.0;\n"                                                               \
    "  float k = pow(clamp(up ? d.y : -d.y * 3.0, 0.0, 1.0), up ? 0.6 : 0.7);\n"             \
    "  vec3 c = mix(uSkyHorizon, up ? uSkyTop : uSkyBottom, k);\n"                          \
    "  float s = max(dot(d, -uSunDir), 0.0);\n"                                              \
    "  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;\n"      \
    "  float s128 = s32 * s32; s128 *= s128; float s256 = s128 * s128;\n"                    \
    "  return c + uSunColor * (s256 * s128 * s16 * 2.0 + s8 * s4 * 0.18);\n"                 \
    "}\n"

// Variants are chosen by defines (the renderer compiles each combination it meets):
//   PER_PIXEL | UNLIT | WATER | (none: vertex-lit)   the lighting path
//   FOG_MODE 0..3   none, linear, exponential, exponential squared
//   MAIN_TEX        the material samples a main texture (else it is white)
//   REFLECT         the "_Cube" sky reflection (lit paths)
//   SPEC            the per-pixel highlight (glossiness above 0)
//   ADDITIVE        colour times alpha, added; fog fades it to black
const char* const MeshVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 3) in vec4 aColor;\n"
    "uniform mat4 uMVP; uniform mat4 uModel; uniform mat3 uNormalMat;\n"
    "uniform vec4 uMainST;\n"
    "uniform vec3 uAmbient; uniform vec3 uCamPos;\n"
    SKY_COMMON
    "out vec2 vUv; out vec4 vColor; out vec3 vWorld; out vec3 vNormal; out vec3 vLight; out vec3 vSky;\n"
    "void main() {\n"
    "  vec4 w = uModel * vec4(aPos, 1.0);\n"
    "  vWorld = w.xyz;\n"
    "  vNormal = normalize(uNormalMat * aNormal);\n"
    "  vUv = aUv * uMainST.xy + uMainST.zw;\n"
    "  vColor = aColor;\n"
    "  vLight = uAmbient + uSunColor * max(dot(vNormal, -uSunDir), 0.0);\n"
    "  vSky = vec3(0.0);\n"
    "#if !defined(PER_PIXEL) && !defined(UNLIT) && !defined(WATER) && defined(REFLECT)\n"
    "  vSky = skyColor(reflect(normalize(vWorld - uCamPos), vNormal));\n"
    "#endif\n"
    "  gl_Position = uMVP * vec4(aPos, 1.0);\n"
    "}\n";

// The fog factor is the share of surface colour kept, 1 meaning no fog. `uFogParams` is density,
// start, end: linear fog from 20 to 120 gives (120 - 70) / 100 = 0.5 at distance 70. Per-pixel
// reflection weighs 0.35 face-on and rises to 1 at grazing angles, before `uReflect` scales it;
// vertex-lit meshes use a flat 0.6. Water shows at least a quarter sky and turns opaque towards
// grazing views. It ignores `uTint`. `wave(0)` takes s = 0.5 and returns 4 * 0.5 * 0.5 = 1, as
// cos(0) does.
const char* const MeshFragment =
    "#ifndef FOG_MODE\n"
    "#define FOG_MODE 0\n"
    "#endif\n"
    "in vec2 vUv; in vec4 vColor; in vec3 vWorld; in vec3 vNormal; in vec3 vLight; in vec3 vSky;\n"
    "uniform sampler2D uMainTex; uniform sampler2D uCubeTex;\n"
    "uniform vec4 uColor; uniform vec4 uTint;\n"
    "uniform vec3 uAmbient; uniform vec3 uCamPos;\n"
    "uniform float uReflect; uniform float uSpecPower; uniform float uGloss; // uSpecPower: exponent / ln 2\n"
    "uniform vec3 uFogParams; uniform vec3 uFogColor;\n"
    "uniform float uTime; uniform vec2 uWaveOffset;\n"
    SKY_COMMON
    "out vec4 fragColor;\n"
    "float fogFactor(float d) {\n"
    "#if FOG_MODE == 1\n"
    "  return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);\n"
    "#elif FOG_MODE == 2\n"
    "  return exp(-uFogParams.x * d);\n"
    "#elif FOG_MODE == 3\n"
    "  float k = uFogParams.x * d; return exp(-k * k);\n"
    "#else\n"
    "  return 1.0;\n"
    "#endif\n"
    "}\n"
    "vec4 mainTexel() {\n"
    "#ifdef MAIN_TEX\n"
    "  return texture(uMainTex, vUv);\n"
    "#else\n"
    "  return vec4(1.0);\n"
    "#endif\n"
    "}\n"
    "// cos(x) within 6 %: a parabola per half period (the rasteriser's cos() costs several times more).\n"
    "float wave(float x) {\n"
    "  float s = fract(x * 0.15915494 + 0.75) * 2.0 - 1.0;\n"
    "  return 4.0 * s * (1.0 - abs(s));\n"
    "}\n"
    "vec3 cubeTint(vec3 r) {\n"
    "  vec2 sp = r.xy / (2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0)) + 1e-4) + 0.5;\n"
    "  return texture(uCubeTex, sp).rgb * 1.6;\n"
    "}\n"
    "void main() {\n"
    "  vec3 toFrag = vWorld - uCamPos;\n"
    "  float dist = length(toFrag);\n"
    "  vec3 V = toFrag / max(dist, 1e-6);\n"
    "#ifdef WATER\n"
    "  vec2 p = vWorld.xz * 0.15 + uWaveOffset;\n"
    "  float t = uTime;\n"
    "  vec3 n = normalize(vec3(0.0, 1.0, 0.0)\n"
    "      + vec3(wave(p.x * 3.1 + t * 1.3), 0.0, wave(p.y * 2.7 + t * 1.1)) * 0.06\n"
    "      + vec3(wave((p.x + p.y) * 7.3 + t * 2.1), 0.0, wave((p.x - p.y) * 6.1 + t * 1.7 + 1.5708)) * 0.035);\n"
    "  vec4 base = mainTexel() * uColor * vColor;\n"
    "  float e = 1.0 - max(dot(-V, n), 0.0);\n"
    "  float fres = e * e * e;\n"
    "  vec3 r = reflect(V, n);\n"
    "  vec3 refl = skyColor(r);\n"
    "  vec3 body = base.rgb * (uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0) * 0.6);\n"
    "  vec3 col = mix(body, refl, clamp(0.25 + 0.75 * fres, 0.0, 1.0));\n"
    "  float g = max(dot(r, -uSunDir), 0.0);\n"
    "  float g4 = g * g; g4 *= g4; float g16 = g4 * g4; g16 *= g16; float g32 = g16 * g16;\n"
    "  float g128 = g32 * g32; g128 *= g128;\n"
    "  col += uSunColor * (g128 * g32 * g16 * g4) * 1.5;\n"
    "  float alpha = mix(base.a, 1.0, fres);\n"
    "#else\n"
    "  vec4 base = mainTexel() * uColor * uTint * vColor;\n"
    "#ifdef UNLIT\n"
    "  vec3 col = base.rgb;\n"
    "#elif defined(PER_PIXEL)\n"
    "  vec3 n = normalize(vNormal);\n"
    "  float diff = max(dot(n, -uSunDir), 0.0);\n"
    "  vec3 col = base.rgb * (uAmbient + uSunColor * diff);\n"
    "#ifdef SPEC\n"
    "  vec3 h = normalize(-uSunDir - V);\n"
    "  // x^n as e^(n (x - 1)): the same highlight where it shows (x near 1), one exp2() for a pow().\n"
    "  col += uSunColor * (exp2((max(dot(n, h), 0.0) - 1.0) * uSpecPower) * uGloss * 0.5);\n"
    "#endif\n"
    "#ifdef REFLECT\n"
    "  vec3 r = reflect(V, n);\n"
    "  float e = 1.0 - max(dot(-V, n), 0.0);\n"
    "  e *= e;\n"
    "  float fres = 0.35 + 0.65 * e * e;\n"
    "  col = mix(col, skyColor(r) * cubeTint(r), clamp(uReflect * fres, 0.0, 1.0));\n"
    "#endif\n"
    "#else\n"
    "  vec3 col = base.rgb * vLight;\n"
    "#ifdef REFLECT\n"
    "  col = mix(col, vSky, clamp(uReflect * 0.6, 0.0, 1.0));\n"
    "#endif\n"
    "#endif\n"
    "  float alpha = base.a;\n"
    "#endif\n"
    "#if FOG_MODE != 0\n"
    "#ifdef ADDITIVE\n"
    "  col *= fogFactor(dist);\n"
    "#else\n"
    "  col = mix(uFogColor, col, fogFactor(dist));\n"
    "#endif\n"
    "#endif\n"
    "#ifdef ADDITIVE\n"
    "  fragColor = vec4(col * alpha, 1.0);\n"
    "#else\n"
    "  fragColor = vec4(col, alpha);\n"
    "#endif\n"
    "}\n";

// The view direction at the far plane, up to its length, is linear across the screen: the vertices
// work it out and each pixel only normalises it. aPos is in normalised device coordinates.
const char* const SkyVertex =
    "layout(location = 0) in vec2 aPos;\n"
    "uniform mat4 uInvViewProj; uniform vec3 uCamPos;\n"
    "out vec3 vDir;\n"
    "void main() {\n"
    "  vec4 w = uInvViewProj * vec4(aPos, 1.0, 1.0);\n"
    "  vDir = (w.xyz - uCamPos * w.w) * sign(w.w);\n"
    "  gl_Position = vec4(aPos, 1.0, 1.0);\n"
    "}\n";

// The interpolated direction varies in length across the screen, while `skyColor` takes `d.y` and
// the sun's dot product as those of a unit vector, so it is normalised per pixel. Normalising in
// the vertex shader instead would bend the directions between vertices. Alpha is 1, so the sky
// covers what was there even with alpha blending on.
const char* const SkyFragment =
    "in vec3 vDir;\n"
    SKY_COMMON
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  fragColor = vec4(skyColor(normalize(vDir)), 1.0);\n"
    "}\n";

// Colour sits at location 2 here but at 3 in the mesh shader, where 2 is the uv, so the two vertex
// layouts cannot be swapped. Depth is constant across the batches, so overlapping pieces depend on
// draw order. `uProj` has to map the units of `aPos` to clip space.
const char* const ScreenVertex =
    "layout(location = 0) in vec2 aPos;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform mat4 uProj;\n"
    "out vec2 vUv; out vec4 vColor;\n"
    "void main() { vUv = aUv; vColor = aColor; gl_Position = uProj * vec4(aPos, 0.0, 1.0); }\n";

// `uMask` selects where coverage comes from: 1 reads the texture's alpha, 2 its red channel, and
// other values multiply the whole texel by the vertex colour. Red is needed for single-channel
// textures, whose alpha samples as 1 by default. In both mask modes the texture's own colour is
// ignored: vertex alpha 0.8 with coverage 0.5 gives 0.4 in the plain vertex colour.
const char* const ScreenFragment =
    "in vec2 vUv; in vec4 vColor;\n"
    "uniform sampler2D uTex; uniform int uMask;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  vec4 t = texture(uTex, vUv);\n"
    "  if (uMask == 1) fragColor = vec4(vColor.rgb, vColor.a * t.a);\n"
    "  else if (uMask == 2) fragColor = vec4(vColor.rgb, vColor.a * t.r);\n"
    "  else fragColor = t * vColor;\n"
    "}\n";

} // namespace sky::shaders
