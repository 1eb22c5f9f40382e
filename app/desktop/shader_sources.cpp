/*
 * Holds the GLSL text for drawing the world, the UI, the edge smoothing and the sun's depth map.
 * Stages meet by the names of their outputs and inputs, so a varying renamed or retyped in one
 * stage must change in its partner. Mesh and ground vertices carry their position in the sun's
 * clip space as vShadow, which their fragment stages compare with the depth the shadow pair wrote.
 * SHADING and PATTERN sit behind #ifndef, so a definition placed ahead of them selects a variant
 * without a second copy of the text. Attribute locations are a contract with the vertex buffers.
 */
#include "app/desktop/shader_sources.h"

namespace app::desktop::shaders {

const char* const kMeshVertex = R"(#version 330 core
#ifndef SHADING
#define SHADING smooth
#endif
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aEmission;
layout(location = 8) in vec4 aVertexColor;  // the mesh's own colours, white where the material shows
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
SHADING out vec3 vNormal;
out vec3 vWorld;
SHADING out vec4 vColor;
out float vEmission;
out vec4 vShadow;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Scale, then rotate: the inverse transpose divides each axis by its squared scale.
  vec3 invScale2 = vec3(1.0 / max(dot(aModel0.xyz, aModel0.xyz), 1e-8),
                        1.0 / max(dot(aModel1.xyz, aModel1.xyz), 1e-8),
                        1.0 / max(dot(aModel2.xyz, aModel2.xyz), 1e-8));
  vNormal = mat3(model) * (aNormal * invScale2);
  vWorld = world.xyz;
  vColor = aColor * aVertexColor;
  vEmission = aEmission;
  vShadow = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// Shadow removes only the diffuse part, so shaded faces keep their ambient light: all sky at n.y =
// 1, all ground at -1, half of each on a vertical wall. uLightDirection must arrive with unit
// length, as it is not normalized here. The rim reaches 0.25 on faces seen edge-on and falls to
// about 0.03 where facing is 0.5. Fog grows with the square of distance, so half of uFogDistance
// gives a quarter of the fog. An emission of 1 replaces the lit colour with a brightened material
// colour and takes no fog.
const char* const kMeshFragment = R"(#version 330 core
#ifndef SHADING
#define SHADING smooth
#endif
SHADING in vec3 vNormal;
in vec3 vWorld;
SHADING in vec4 vColor;
in float vEmission;
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;  // toward the light
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDistance;
out vec4 fragColor;
// 0 in the sun's shadow … 1 lit; the filtered comparison blends four texels, softening the edge.
float sunLight(vec4 shadowPosition) {
  vec3 p = shadowPosition.xyz / shadowPosition.w * 0.5 + 0.5;
  if (p.z >= 1.0) return 1.0;
  return texture(uShadowMap, p);
}
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uLightDirection), 0.0) * sunLight(vShadow);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  // A thin rim keeps silhouettes readable against a background of the same tone.
  float facing = 1.0 - max(dot(n, toEye), 0.0);
  float rim = facing * facing * facing * 0.25;  // pow() costs a software renderer a log and an exp
  vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse) + vec3(rim);
  vec3 color = mix(lit, vColor.rgb * 1.6 + vec3(0.15), vEmission);
  float fog = clamp(length(uCameraPosition - vWorld) / uFogDistance, 0.0, 1.0);
  fragColor = vec4(graded(mix(color, uFogColor, fog * fog * (1.0 - vEmission))), vColor.a);
}
)";

// Vertex ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole view,
// with no vertex buffer and no diagonal seam. It has to be drawn with exactly these three
// vertices. The depth of 0.9999 lies just inside the far plane, so it still passes a less-than
// test against a buffer cleared to 1.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The right and up vectors carry the field of view, so vNdc = ±1 gives the ray through the
// screen's edge; the sum must be normalized before dir.y or the sun's dot product mean anything.
// max() keeps the base of pow() from going negative, where the result is undefined. The exponent
// below 1 brings the zenith colour in early: dir.y = 0.5 is already about 68% zenith. The sun is a
// tight disc inside a wide glow: 5 degrees off its centre, sun^600 has dropped to about 0.1 while
// sun^12 is still about 0.95.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uCameraRight;    // scaled by tan(fov/2) * aspect
uniform vec3 uCameraUp;       // scaled by tan(fov/2)
uniform vec3 uCameraForward;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;   // toward the sun
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uCameraForward + vNdc.x * uCameraRight + vNdc.y * uCameraUp);
  // Below the horizon the sky shows the fog the ground fades into, so the world never ends in a void.
  vec3 color = mix(uHorizon, uZenith, pow(max(dir.y, 0.0), 0.55));
  float sun = max(dot(dir, uSunDirection), 0.0);
  // sun^12 and sun^600 by squaring: pow() costs a software renderer a log and an exp each.
  float s4 = sun * sun;
  s4 *= s4;
  float s8 = s4 * s4;
  float s12 = s8 * s4;
  float s24 = s12 * s12;
  float s72 = s24 * s24 * s24;
  float s144 = s72 * s72;
  float s288 = s144 * s144;
  float s600 = s288 * s288 * s24;
  color += uSunColor * (s600 * 1.5 + s12 * 0.18);
  fragColor = vec4(graded(color), 1.0);
}
)";

// Ids 0 to 3 give the corners (-1,-1), (1,-1), (-1,1) and (1,1), which is triangle strip order.
// Only x and z of uCenter count; the height comes from uHeight. With a centre x of 10 and a half
// size of 100 the quad spans -90 to 110. The fragment stage builds its pattern from vWorld, so
// moving the quad does not slide the pattern along with it.
const char* const kGroundVertex = R"(#version 330 core
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uCenter;
uniform float uHalfSize;
uniform float uHeight;
out vec3 vWorld;
out vec4 vShadow;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 world = vec3(uCenter.x + corner.x * uHalfSize, uHeight, uCenter.z + corner.y * uHalfSize);
  vWorld = world;
  vShadow = uLightViewProjection * vec4(world, 1.0);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The endless ground: a procedural pattern per world look (engine::GroundPattern), each with marks
// along the forward axis so speed shows, fading to the fog colour before the far plane. PATTERN picks
// the look when the program is built: a software renderer shades every side of a branch, even one
// on a uniform, and would pay for all four patterns at every pixel.
const char* const kGroundFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec3 uCameraPosition;
uniform vec3 uGroundColor;
uniform vec3 uDetailColor;
uniform vec3 uFogColor;
uniform float uFogDistance;
uniform float uStripWidth;
#ifndef PATTERN
#define PATTERN 0  // 0 plain, 1 pavement, 2 sand, 3 snow
#endif
uniform vec3 uLightColor;
out vec4 fragColor;

// 0 in the sun's shadow … 1 lit; the filtered comparison blends four texels, softening the edge.
float sunLight(vec4 shadowPosition) {
  vec3 p = shadowPosition.xyz / shadowPosition.w * 0.5 + 0.5;
  if (p.z >= 1.0) return 1.0;
  return texture(uShadowMap, p);
}

// Without sin(): a software renderer evaluates it as a long polynomial, nine times a pixel here.
float hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
// 1 inside |x| < halfWidth, antialiased by the pixel's footprint.
float band(float x, float halfWidth) {
  float w = max(fwidth(x), 1e-4);
  return 1.0 - smoothstep(halfWidth - w, halfWidth + w, abs(x));
}

void main() {
  vec2 p = vWorld.xz;
  float dist = length(uCameraPosition - vWorld);
  // Fine detail fades with distance, where it would only shimmer.
  float near = 1.0 - smoothstep(25.0, 90.0, dist);
  float grain = noise(p * 4.0) * 0.5 + noise(p * 0.35) * 0.5;
  vec3 color = uGroundColor * (0.92 + 0.16 * grain);
  float halfW = uStripWidth * 0.5;

#if PATTERN == 1
  {
    // A road along z with a dashed centre line and solid edge lines, kerbs, then paving slabs.
    float road = band(p.x, halfW);
    float slabs = band(fract(p.x / 1.6) - 0.5, 0.47) * band(fract(p.y / 1.6) - 0.5, 0.47);
    vec3 pavement = mix(uDetailColor * 0.78, uDetailColor * (0.95 + 0.1 * hash(floor(p / 1.6))), slabs);
    vec3 asphalt = uGroundColor * (0.85 + 0.3 * grain);
    float dash = band(p.x, 0.09) * step(0.5, fract(p.y / 4.0));
    float edge = band(abs(p.x) - (halfW - 0.35), 0.07);
    float kerb = band(abs(p.x) - halfW - 0.15, 0.15);
    color = mix(pavement, asphalt, road);
    color = mix(color, vec3(0.95, 0.92, 0.78), max(dash, edge) * road * (0.35 + 0.65 * near));
    color = mix(color, vec3(0.82, 0.82, 0.80), kerb);
  }
#elif PATTERN == 2
  {
    // Sand: wind ripples across the forward axis, darker dune hollows, a packed track in the middle.
    float ripple = sin(p.y * 2.6 + sin(p.x * 0.45) * 1.8 + noise(p * 0.6) * 3.0) * 0.5 + 0.5;
    float dune = noise(p * 0.06 + 3.0);
    color = mix(uGroundColor, uDetailColor, ripple * 0.45 * (0.3 + 0.7 * near) + dune * 0.35);
    color *= 0.94 + 0.12 * noise(p * 9.0) * near;
    color = mix(color, uDetailColor * 0.9, band(p.x, halfW * 0.5) * 0.25);
  }
#elif PATTERN == 3
  {
    // Snow: soft drifts and two sledge tracks along z.
    float drift = noise(p * 0.18) * 0.6 + noise(p * 0.9) * 0.4;
    color = mix(uGroundColor, uDetailColor, drift * 0.55);
    float tracks = band(abs(p.x) - 1.1, 0.12);
    float ruts = band(fract(p.y / 0.9) - 0.5, 0.08) * tracks * near;
    color = mix(color, uDetailColor * 0.85, tracks * 0.55 + ruts * 0.2);
  }
#else
  {
    // Plain: soft patches and rows of tufts along z.
    float patches = noise(p * 0.12);
    float rows = sin(p.y * 1.8 + noise(p * 0.5) * 2.0) * 0.5 + 0.5;
    color = mix(uGroundColor, uDetailColor, patches * 0.6 + rows * 0.25 * near);
  }
#endif
  color *= mix(vec3(0.85), uLightColor, 0.4) * (0.45 + 0.55 * sunLight(vShadow));
  float fog = clamp(dist / uFogDistance, 0.0, 1.0);
  fragColor = vec4(graded(mix(color, uFogColor, fog * fog)), 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix, and sprites must already be spread
// into corners by whoever fills the buffer. aShape is interpolated into a distance from the
// sprite's centre; a ribbon's constant 0 keeps it at the centre everywhere, so only its vertex
// alpha fades it.
const char* const kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aShape;  // −1…1 across a round sprite; 0 on ribbons
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vShape;
out vec4 vColor;
void main() {
  vShape = aShape;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Alpha is full up to r = 0.35, half at 0.675 and gone at 1, which rounds off a quad's corners.
// Additive light is scaled by what the grade leaves uncovered and gets no tint, because the pixel
// below already holds it: b(1-a) + g·a plus c(1-a) equals the grade of b + c, as long as nothing
// clamps. In full slow motion the middle of the view has a = 0.12, so 0.88 of the light is added.
const char* const kEffectFragment = R"(#version 330 core
in vec2 vShape;
in vec4 vColor;
uniform bool uAdditive;  // light added to what lies under it, which the grade covers in part
out vec4 fragColor;
void main() {
  float r = length(vShape);
  float alpha = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  if (alpha <= 0.002) discard;
  vec3 color = uAdditive ? vColor.rgb * (1.0 - gradeHere().a) : graded(vColor.rgb);
  fragColor = vec4(color, alpha);
}
)";

// Maps 0 to uReferenceSize onto -1 to 1 on each axis: x = 200 of a reference width of 800 lands at
// -0.5. The reference area fills the viewport whatever its shape, so keeping proportions is up to
// the size passed in. aDepth goes straight to clip space with w = 1, and anything outside -1 to 1
// is clipped.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // reference pixels, origin bottom left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aDepth;     // -1 near ... 1 far, as the scene's depth
uniform vec2 uReferenceSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uReferenceSize * 2.0 - 1.0, aDepth, 1.0);
}
)";

// Alpha is multiplied along with colour, so a tint can fade a glyph or picture. There is no call
// to graded() here, so the UI keeps its colours in slow motion.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// The triangle of kSkyVertex again, but vUv runs from 0 to 2 at its far corners so that the
// visible part gets exactly 0 to 1. kFxaaFragment reads the frame by gl_FragCoord, so that pass
// needs a viewport starting at the target's origin and a frame texture matching it pixel for
// pixel.
const char* const kOverlayVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The slow-motion grade, applied by every pass of the 3D view to what it writes (WithGrade in
// scene_renderer.cpp puts this after the #version line): a blue tint and a dark vignette, the same at
// every pixel whatever drew it, so the view needs no full-screen pass of its own for it. Blending
// mixes graded colours as it would have mixed the plain ones and graded the result.
const char* const kGradeFunctions = R"(
uniform float uGrade;          // 0 at normal speed, 1 in full slow motion
uniform vec3 uGradeTint;
uniform vec4 uGradeViewport;   // the view's corner in pixels, then 1 / its width and height
// The grade's colour and how much of it covers this pixel.
vec4 gradeHere() {
  vec2 uv = (gl_FragCoord.xy - uGradeViewport.xy) * uGradeViewport.zw;
  // 1 at the middle of each edge, about 1.4 in the corners.
  float edge = length((uv - 0.5) * 2.0);
  float vignette = smoothstep(0.6, 1.35, edge);
  return vec4(mix(uGradeTint, vec3(0.02, 0.03, 0.08), vignette), uGrade * (0.12 + 0.6 * vignette));
}
// Clamped first, as the frame buffer clamped what a pass wrote before a grade drawn over it.
vec3 graded(vec3 color) {
  vec4 g = gradeHere();
  return mix(clamp(color, 0.0, 1.0), g.rgb, g.a);
}
)";

// Edges are found by luminance across the four direct neighbours; a pixel on an edge blends toward
// the neighbour across it by how far it stands out of its surroundings, which softens stair steps.
// Five unfiltered reads a pixel: a software renderer pays for each, and this pass covers the frame.
const char* const kFxaaFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uFrame;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
  ivec2 at = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uFrame, 0) - 1;
  vec3 c = texelFetch(uFrame, at, 0).rgb;
  vec3 n = texelFetch(uFrame, min(at + ivec2(0, 1), last), 0).rgb;
  vec3 s = texelFetch(uFrame, max(at - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 e = texelFetch(uFrame, min(at + ivec2(1, 0), last), 0).rgb;
  vec3 w = texelFetch(uFrame, max(at - ivec2(1, 0), ivec2(0)), 0).rgb;
  float lC = luma(c), lN = luma(n), lS = luma(s), lE = luma(e), lW = luma(w);
  float lMin = min(lC, min(min(lN, lS), min(lE, lW)));
  float lMax = max(lC, max(max(lN, lS), max(lE, lW)));
  float range = lMax - lMin;
  // Luminance changing up the screen: a horizontal edge, crossed toward north or south.
  bool horizontal = abs(lN + lS - 2.0 * lC) >= abs(lE + lW - 2.0 * lC);
  vec3 across = horizontal ? (abs(lN - lC) >= abs(lS - lC) ? n : s) : (abs(lE - lC) >= abs(lW - lC) ? e : w);
  float stand = abs((lN + lS + lE + lW) * 0.25 - lC) / max(range, 1e-4);
  float blend = smoothstep(0.0, 1.0, clamp(stand * 1.3, 0.0, 1.0));
  blend = blend * blend * 0.55 * step(max(0.0312, lMax * 0.125), range);
  fragColor = vec4(mix(c, across, blend), 1.0);
}
)";

// Uses the position and model matrix locations of kMeshVertex, so the same vertex layout can feed
// both. The transform must stay equal to the one behind vShadow there, or shadows drift away from
// their casters. The brackets apply the model matrix to the vertex first, which costs two
// matrix-vector products instead of a product of two matrices.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Empty on purpose: depth is written from gl_Position without any output here, and the shadow
// framebuffer has no colour buffer. Nothing is discarded, so a caster blocks the sun over its
// whole surface whatever its alpha.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

}  // namespace app::desktop::shaders
