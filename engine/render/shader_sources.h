// GLSL sources of the renderer. Module-private. Each body is valid GLSL 3.30 core and GLSL ES 3.00
// once its version line is put in front (kDesktopVersion or kEsVersion): explicit precision, layout
// locations for inputs and outputs, texture() only, no desktop-only built-ins.
#pragma once

namespace kr::shaders {

// GLSL ES 3.00 accepts #version only on the very first line, and each body below opens with a line
// break, so the directive is a string of its own that has to lead the source.
inline constexpr const char* kDesktopVersion = "#version 330 core\n";
// Version 300 exists only in the ES line of GLSL, so the es suffix is required.
inline constexpr const char* kEsVersion = "#version 300 es\n";
// Belongs between the version line and the body, because a default precision applies only to
// declarations after it. GLSL ES gives fragment shaders no default for float and gives
// sampler2DShadow none at all, so kLitFragment would fail to compile there without these lines.
inline constexpr const char* kPrecision =
    "precision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";

// Lit meshes: hemisphere ambient, one directional light with an optional shadow map, linear fog.
inline constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorldPos = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
  vLightPos = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// Shadow() turns light clip space into 0..1 map coordinates, so -1, 0 and 1 become 0, 0.5 and 1;
// points outside the map or past its far end count as lit. The 0.0015 taken off the depth keeps a
// surface from shadowing itself. The shadow dims only the directional term, so ambient light
// remains. Fog from 10 to 50 metres is a quarter strong at 20, and the 0.001 floor avoids dividing
// by zero when start equals end.
inline constexpr const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform int uTextured;       // 0: plain colour, no texture lookup (cheaper on software renderers)
uniform sampler2DShadow uShadowMap;
uniform int uShadowMode;     // 0 none, 1 one lookup, 2 filtered 3x3
uniform float uShadowTexel;  // 1 / shadow map size
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;    // colour times intensity
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uCameraPos;
uniform int uFogOn;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, end in metres
layout(location = 0) out vec4 fragColor;

float Shadow() {
  if (uShadowMode == 0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  p.z -= 0.0015;
  if (uShadowMode == 1) return texture(uShadowMap, p);
  float s = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      s += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z));
  return s / 9.0;
}

void main() {
  vec4 albedo = uColor;
  if (uTextured != 0) albedo *= texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
  vec3 n = normalize(vNormal);
  vec3 ambient = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
  float diffuse = max(dot(n, -uLightDir), 0.0);
  vec3 c = albedo.rgb * (ambient + uLightColor * diffuse * Shadow());
  if (uFogOn != 0) {
    float d = length(vWorldPos - uCameraPos);
    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  fragColor = vec4(c, albedo.a);
}
)";

// Depth only, for the shadow map.
inline constexpr const char* kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0)); }
)";

// The colour is a dummy; depth comes from gl_Position. kDepthVertex and kLitVertex must transform
// a point by the same matrices, or Shadow() compares depths that do not match.
inline constexpr const char* kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Sky: one triangle over the screen; each pixel looks up its view direction.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.999999, 1.0);  // just inside the far plane, behind everything drawn
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform int uTextured;
uniform sampler2D uTex;
uniform vec3 uSunDir;     // towards the sun, unit
uniform vec4 uSun;        // rgb colour, a: cosine of the disc's angular radius (1: no disc)
uniform vec4 uClouds;     // rgb colour, a: cover 0..1 (0: none)
uniform float uTime;      // seconds, drifts the clouds
layout(location = 0) out vec4 fragColor;
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  vec3 c;
  if (uTextured != 0) {
    float u = atan(d.x, d.z) / 6.2831853 + 0.5;
    float v = acos(clamp(d.y, -1.0, 1.0)) / 3.1415927;
    c = textureLod(uTex, vec2(u, v), 0.0).rgb;  // no mip jump at the u seam
  } else if (d.y >= 0.0) {
    c = mix(uHorizon, uTop, d.y);
    if (uSun.a < 1.0) {
      float cosA = dot(d, uSunDir);
      c += uSun.rgb * (0.35 * pow(max(cosA, 0.0), 24.0));
      c = mix(c, uSun.rgb, smoothstep(uSun.a - 0.00015, uSun.a + 0.00015, cosA));
    }
    if (uClouds.a > 0.0 && d.y > 0.02) {
      vec2 p = d.xz / (d.y + 0.15) * 1.6 + vec2(uTime * 0.01, uTime * 0.004);
      float n = Noise(p) * 0.55 + Noise(p * 2.1 + 3.7) * 0.3 + Noise(p * 4.3 + 9.1) * 0.15;
      float k = smoothstep(1.0 - uClouds.a, 1.0 - uClouds.a + 0.35, n) * smoothstep(0.02, 0.25, d.y);
      c = mix(c, uClouds.rgb, k * 0.9);
    }
  } else {
    c = mix(uHorizon, uBottom, -d.y);
  }
  fragColor = vec4(c, 1.0);
}
)";

// Particles: camera-facing quads, round and soft-edged, fading by their colour's alpha.
inline constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSize;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 p = aCentre + (uCamRight * aCorner.x + uCamUp * aCorner.y) * (0.5 * aSize);
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Opacity holds up to radius 0.6 and falls to zero at 1; at 0.8 smoothstep gives 0.5, so alpha is
// halved. The discard drops pixels too faint to see. The colour is not multiplied by alpha here,
// so blending has to do that.
inline constexpr const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.6, 1.0, r));
  if (a <= 0.004) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Overlay: window-pixel quads (origin top left), textured and tinted.
inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Tint and texel multiply in all four channels, so a white texture shows the plain vertex colour.
// Texture v is used as given, without the flip in kLitFragment.
inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor * texture(uTex, vUv); }
)";

}  // namespace kr::shaders
