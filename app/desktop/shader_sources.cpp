#include "app/desktop/shader_sources.h"

namespace app::desktop::shaders {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in float aEmission;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
out float vEmission;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // Scale, then rotate: the inverse transpose divides each axis by its squared scale.
  vec3 invScale2 = vec3(1.0 / max(dot(aModel0.xyz, aModel0.xyz), 1e-8),
                        1.0 / max(dot(aModel1.xyz, aModel1.xyz), 1e-8),
                        1.0 / max(dot(aModel2.xyz, aModel2.xyz), 1e-8));
  vNormal = mat3(model) * (aNormal * invScale2);
  vWorld = world.xyz;
  vColor = aColor;
  vEmission = aEmission;
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
in float vEmission;
uniform vec3 uLightDirection;  // toward the light
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDistance;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uLightDirection), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  // A thin rim keeps silhouettes readable against a background of the same tone.
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.25;
  vec3 lit = vColor.rgb * (ambient + uLightColor * diffuse) + vec3(rim);
  vec3 color = mix(lit, vColor.rgb * 1.6 + vec3(0.15), vEmission);
  float fog = clamp(length(uCameraPosition - vWorld) / uFogDistance, 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog * fog * (1.0 - vEmission)), vColor.a);
}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform vec3 uCameraRight;    // scaled by tan(fov/2) * aspect
uniform vec3 uCameraUp;       // scaled by tan(fov/2)
uniform vec3 uCameraForward;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uCameraForward + vNdc.x * uCameraRight + vNdc.y * uCameraUp);
  vec3 color = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6)) : mix(uHorizon, uBelow, min(-dir.y * 4.0, 1.0));
  fragColor = vec4(color, 1.0);
}
)";

const char* const kGroundVertex = R"(#version 330 core
uniform mat4 uViewProjection;
uniform vec3 uCenter;
uniform float uHalfSize;
uniform float uHeight;
out vec3 vWorld;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vec3 world = vec3(uCenter.x + corner.x * uHalfSize, uHeight, uCenter.z + corner.y * uHalfSize);
  vWorld = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kGroundFragment = R"(#version 330 core
in vec3 vWorld;
uniform vec3 uCameraPosition;
uniform vec3 uGroundColor;
uniform vec3 uLineColor;
uniform vec3 uFogColor;
uniform float uFogDistance;
out vec4 fragColor;
void main() {
  vec2 cell = abs(fract(vWorld.xz) - 0.5);
  vec2 width = fwidth(vWorld.xz) * 1.5;
  vec2 line = 1.0 - smoothstep(vec2(0.5) - width - 0.01, vec2(0.5) - 0.01, cell);
  float grid = 1.0 - min(line.x, line.y);
  vec3 color = mix(uGroundColor, uLineColor, grid * 0.5);
  float fog = clamp(length(uCameraPosition - vWorld) / uFogDistance, 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, fog * fog), 1.0);
}
)";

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

const char* const kEffectFragment = R"(#version 330 core
in vec2 vShape;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vShape);
  float alpha = vColor.a * (1.0 - smoothstep(0.35, 1.0, r));
  if (alpha <= 0.002) discard;
  fragColor = vec4(vColor.rgb, alpha);
}
)";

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

const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

const char* const kOverlayVertex = R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kOverlayFragment = R"(#version 330 core
in vec2 vUv;
uniform float uStrength;  // 0 at normal speed, 1 in full slow motion
uniform vec3 uTint;
out vec4 fragColor;
void main() {
  // 1 at the middle of each edge, about 1.4 in the corners.
  float edge = length((vUv - 0.5) * 2.0);
  float vignette = smoothstep(0.6, 1.35, edge);
  vec3 color = mix(uTint, vec3(0.02, 0.03, 0.08), vignette);
  fragColor = vec4(color, uStrength * (0.12 + 0.6 * vignette));
}
)";

}  // namespace app::desktop::shaders
