#pragma once
// The GLSL 3.30 programs of the renderer. World-space inputs are in the game's axes; only the
// view-projection matrix (gl_math.h) reaches OpenGL's clip space.
namespace app::desktop::shaders {

// The fragment shaders of the 3D view below (mesh, sky, ground, effect) call graded(): the slow-motion
// grade, whose uniforms and functions these are, inserted after their #version line.
extern const char* const kGradeFunctions;

// Lit primitives, one instance per mesh renderer: model matrix, colour, emission.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The sky gradient behind everything (a full-screen triangle).
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The endless ground: a large quad with a faint grid that fades into the horizon.
extern const char* const kGroundVertex;
extern const char* const kGroundFragment;
// Soft round sprites in the world: contact shadows, particles, trail ribbons (position, shape, colour).
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
// The UI in reference pixels: textured, tinted quads (the font atlas's white texel for plain colour).
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// A full-screen triangle with its 0…1 coordinates (the edge smoothing pass).
extern const char* const kOverlayVertex;

// Smooths edges in one full-screen pass where multisampling costs too much (a software renderer).
extern const char* const kFxaaFragment;

// Depth only, from the sun (shadow_map.h).
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;

}  // namespace app::desktop::shaders
