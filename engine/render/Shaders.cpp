#include "engine/render/Shaders.h"

namespace sky::shaders {

std::string prefix(Api api) {
    return api == Api::GLES ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Shared by the mesh and sky shaders: sky gradient and fog.
#define SKY_COMMON                                                                           \
    "uniform vec3 uSkyTop; uniform vec3 uSkyHorizon; uniform vec3 uSkyBottom;\n"            \
    "uniform vec3 uSunDir; uniform vec3 uSunColor;\n"                                        \
    "vec3 skyColor(vec3 d) {\n"                                                              \
    "  float y = d.y;\n"                                                                     \
    "  vec3 c = y > 0.0 ? mix(uSkyHorizon, uSkyTop, pow(clamp(y, 0.0, 1.0), 0.6))\n"          \
    "                   : mix(uSkyHorizon, uSkyBottom, pow(clamp(-y * 3.0, 0.0, 1.0), 0.7));\n" \
    "  float s = max(dot(d, -uSunDir), 0.0);\n"                                              \
    "  return c + uSunColor * (pow(s, 400.0) * 2.0 + pow(s, 12.0) * 0.18);\n"                 \
    "}\n"

const char* const MeshVertex =
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec2 aUv;\n"
    "layout(location = 3) in vec4 aColor;\n"
    "uniform mat4 uMVP; uniform mat4 uModel; uniform mat3 uNormalMat;\n"
    "uniform vec4 uMainST;\n"
    "uniform vec3 uAmbient; uniform vec3 uCamPos; uniform float uReflect;\n"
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
    "#if !defined(PER_PIXEL) && !defined(UNLIT) && !defined(WATER)\n"
    "  if (uReflect > 0.0) vSky = skyColor(reflect(normalize(vWorld - uCamPos), vNormal));\n"
    "#endif\n"
    "  gl_Position = uMVP * vec4(aPos, 1.0);\n"
    "}\n";

const char* const MeshFragment =
    "in vec2 vUv; in vec4 vColor; in vec3 vWorld; in vec3 vNormal; in vec3 vLight; in vec3 vSky;\n"
    "uniform sampler2D uMainTex; uniform sampler2D uCubeTex;\n"
    "uniform vec4 uColor; uniform vec4 uTint;\n"
    "uniform vec3 uAmbient; uniform vec3 uCamPos;\n"
    "uniform float uReflect; uniform float uCubeTinted; uniform float uGloss;\n"
    "uniform int uFogMode; uniform vec3 uFogParams; uniform vec3 uFogColor; uniform float uFogToBlack;\n"
    "uniform float uTime; uniform vec2 uWaveOffset; uniform float uAdditive;\n"
    SKY_COMMON
    "out vec4 fragColor;\n"
    "float fogFactor(float d) {\n"
    "  if (uFogMode == 1) return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);\n"
    "  if (uFogMode == 2) return exp(-uFogParams.x * d);\n"
    "  if (uFogMode == 3) { float k = uFogParams.x * d; return exp(-k * k); }\n"
    "  return 1.0;\n"
    "}\n"
    "vec3 cubeTint(vec3 r) {\n"
    "  vec2 sp = r.xy / (2.0 * sqrt(r.x * r.x + r.y * r.y + (r.z + 1.0) * (r.z + 1.0)) + 1e-4) + 0.5;\n"
    "  return mix(vec3(1.0), texture(uCubeTex, sp).rgb * 1.6, uCubeTinted);\n"
    "}\n"
    "void main() {\n"
    "  vec3 V = normalize(vWorld - uCamPos);\n"
    "  float dist = length(vWorld - uCamPos);\n"
    "#ifdef WATER\n"
    "  vec2 p = vWorld.xz * 0.15 + uWaveOffset;\n"
    "  float t = uTime;\n"
    "  vec3 n = normalize(vec3(0.0, 1.0, 0.0)\n"
    "      + vec3(cos(p.x * 3.1 + t * 1.3), 0.0, cos(p.y * 2.7 + t * 1.1)) * 0.06\n"
    "      + vec3(cos((p.x + p.y) * 7.3 + t * 2.1), 0.0, sin((p.x - p.y) * 6.1 + t * 1.7)) * 0.035);\n"
    "  vec4 base = texture(uMainTex, vUv) * uColor * vColor;\n"
    "  float fres = pow(1.0 - max(dot(-V, n), 0.0), 3.0);\n"
    "  vec3 refl = skyColor(reflect(V, n));\n"
    "  vec3 body = base.rgb * (uAmbient + uSunColor * max(dot(n, -uSunDir), 0.0) * 0.6);\n"
    "  vec3 col = mix(body, refl, clamp(0.25 + 0.75 * fres, 0.0, 1.0));\n"
    "  col += uSunColor * pow(max(dot(reflect(V, n), -uSunDir), 0.0), 180.0) * 1.5;\n"
    "  float alpha = mix(base.a, 1.0, fres);\n"
    "#else\n"
    "  vec4 base = texture(uMainTex, vUv) * uColor * uTint * vColor;\n"
    "#ifdef UNLIT\n"
    "  vec3 col = base.rgb;\n"
    "#elif defined(PER_PIXEL)\n"
    "  vec3 n = normalize(vNormal);\n"
    "  float diff = max(dot(n, -uSunDir), 0.0);\n"
    "  vec3 h = normalize(-uSunDir - V);\n"
    "  float spec = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, uGloss)) * uGloss;\n"
    "  vec3 col = base.rgb * (uAmbient + uSunColor * diff) + uSunColor * spec * 0.5;\n"
    "  if (uReflect > 0.0) {\n"
    "    vec3 r = reflect(V, n);\n"
    "    float fres = 0.35 + 0.65 * pow(1.0 - max(dot(-V, n), 0.0), 4.0);\n"
    "    col = mix(col, skyColor(r) * cubeTint(r), clamp(uReflect * fres, 0.0, 1.0));\n"
    "  }\n"
    "#else\n"
    "  vec3 col = base.rgb * vLight;\n"
    "  if (uReflect > 0.0) col = mix(col, vSky, clamp(uReflect * 0.6, 0.0, 1.0));\n"
    "#endif\n"
    "  float alpha = base.a;\n"
    "#endif\n"
    "  float f = fogFactor(dist);\n"
    "  col = mix(mix(uFogColor, vec3(0.0), uFogToBlack), col, f);\n"
    "  if (uAdditive > 0.5) fragColor = vec4(col * alpha, 1.0);\n"
    "  else fragColor = vec4(col, alpha);\n"
    "}\n";

const char* const SkyVertex =
    "out vec2 vNdc;\n"
    "void main() {\n"
    "  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;\n"
    "  vNdc = p;\n"
    "  gl_Position = vec4(p, 1.0, 1.0);\n"
    "}\n";

const char* const SkyFragment =
    "in vec2 vNdc;\n"
    "uniform mat4 uInvViewProj; uniform vec3 uCamPos;\n"
    SKY_COMMON
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);\n"
    "  vec3 d = normalize(w.xyz / w.w - uCamPos);\n"
    "  fragColor = vec4(skyColor(d), 1.0);\n"
    "}\n";

const char* const ScreenVertex =
    "layout(location = 0) in vec2 aPos;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform mat4 uProj;\n"
    "out vec2 vUv; out vec4 vColor;\n"
    "void main() { vUv = aUv; vColor = aColor; gl_Position = uProj * vec4(aPos, 0.0, 1.0); }\n";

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
