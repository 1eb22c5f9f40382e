/*
 * Draws a collected FrameScene with OpenGL. Init needs a current context and must succeed before
 * the drawing calls, as it builds the programs, the mesh library, the shadow map and the effect
 * vertex layout. DrawShadows fills the shadow map, which Draw then samples, so it belongs before
 * Draw in a frame. Draw lays down the scene's passes in a fixed order, and DrawOverUi adds the
 * UI's meshes afterwards on a cleared depth buffer. Draw also stores viewport_ and grade_, which
 * the later passes read, so each pass relies on state set up before it.
 */
#include "app/desktop/scene_renderer.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <epoxy/gl.h>

#include "app/desktop/mesh_detail.h"
#include "app/desktop/render_target.h"
#include "app/desktop/shader_sources.h"
#include "engine/core/content_error.h"
#include "engine/core/log.h"
#include "engine/media/mesh_asset.h"

namespace app::desktop {
namespace {

using engine::Color;
using engine::Vec3;

constexpr Vec3 kSlowMotionTint{0.30f, 0.45f, 0.80f};
constexpr float kGroundHalfSize = 300;
constexpr float kGroundHeight = -0.002f;  // just under content floors at 0, so they win the depth test
constexpr int kShadowMapSize = 1024;
constexpr int kSoftwareShadowMapSize = 512;  // a software renderer pays for every texel
constexpr int kSoftwareShadowRefresh = 4;    // and redraws the map every fourth frame

// The mesh shaders with one normal and colour per face, taken from each triangle's last corner.
std::string FlatShaded(std::string text) {
  // Goes in after the first line because GLSL wants #version ahead of everything else. The source
  // must therefore open with that line: with no newline at all, find returns npos, the sum wraps
  // to 0 and the define lands in front.
  text.insert(text.find('\n') + 1, "#define SHADING flat\n");
  return text;
}

// The ground's program for one pattern (engine::GroundPattern).
std::string WithPattern(std::string text, int pattern) {
  text.insert(text.find('\n') + 1, "#define PATTERN " + std::to_string(pattern) + "\n");
  return text;
}

// A fragment shader of the 3D view with the slow-motion grade's functions.
std::string WithGrade(const char* source) {
  std::string text = source;
  // FlatShaded and WithPattern are applied after this one, so their defines end up above these
  // functions.
  text.insert(text.find('\n') + 1, shaders::kGradeFunctions);
  return text;
}

// glUniform writes to the program in use, so Use() must have been called on the program the
// location came from.
void Set(int location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
Vec3 Mix(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
// Light from the sky on faces turned up, bounced from the ground on faces turned down.
Vec3 SkyAmbient(const EnvironmentSetup& e) { return Mix(e.sky, e.horizon, 0.5f) * 0.62f; }
Vec3 GroundAmbient(const EnvironmentSetup& e) { return e.ground * 0.45f; }
// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// The context that made these objects must still be current. Names are still 0 if Init stopped
// early or never ran.
SceneRenderer::~SceneRenderer() {
  if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
  if (effectVao_ != 0) glDeleteVertexArrays(1, &effectVao_);
  if (effectBuffer_ != 0) glDeleteBuffers(1, &effectBuffer_);
}

bool SceneRenderer::Init(const std::filesystem::path& contentDir, std::string& error) {
  // One program per pattern, built in index order, so DrawGround can pick it by the pattern
  // number.
  for (std::size_t pattern = 0; pattern < ground_.size(); ++pattern) {
    if (!ground_[pattern].Build("ground", shaders::kGroundVertex,
                                WithPattern(WithGrade(shaders::kGroundFragment), static_cast<int>(pattern)),
                                error))
      return false;
  }
  if (!sky_.Build("sky", shaders::kSkyVertex, WithGrade(shaders::kSkyFragment), error) ||
      !mesh_.Build("mesh", shaders::kMeshVertex, WithGrade(shaders::kMeshFragment), error) ||
      !flatMesh_.Build("flat mesh", FlatShaded(shaders::kMeshVertex),
                       FlatShaded(WithGrade(shaders::kMeshFragment)), error) ||
      !effect_.Build("effect", shaders::kEffectVertex, WithGrade(shaders::kEffectFragment), error)) {
    return false;
  }
  meshes_.Upload();
  // The finder is kept by the mesh library and may run after Init has returned, so it holds its
  // own copy of contentDir rather than a reference to the parameter.
  meshes_.SetFarFinder(
      [contentDir](const engine::MeshAsset& mesh) -> std::shared_ptr<const engine::MeshAsset> {
        const std::string path = FarVersionPath(mesh.name);
        std::error_code missing;
        // The error_code overload reports a failed lookup as false instead of throwing, so an
        // absent file simply means no far version.
        if (path.empty() || !std::filesystem::is_regular_file(contentDir / path, missing)) return nullptr;
        try {
          return engine::LoadMeshAsset(contentDir / path, path);
        } catch (const engine::ContentError& e) {
          // The near version still draws: a broken far copy costs speed, not the picture.
          engine::log::Error(std::string("far version of '") + mesh.name + "': " + e.what());
          return nullptr;
        }
      });
  const bool software = IsSoftwareRenderer();
  // A software renderer gets a quarter of the texels, redrawn every fourth frame: on average a
  // sixteenth of the texels per frame.
  if (!shadows_.Init(software ? kSoftwareShadowMapSize : kShadowMapSize, error,
                     software ? kSoftwareShadowRefresh : 1))
    return false;
  // A core profile context refuses to draw without a vertex array bound, even when the shader
  // makes its vertices from their index alone. This one serves the sky and the ground.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &effectVao_);
  glBindVertexArray(effectVao_);
  glGenBuffers(1, &effectBuffer_);
  // Must be bound before the glVertexAttribPointer calls, which record the current buffer in the
  // vertex array. DrawEffects later refills the same buffer, so the layout stays valid.
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
  glEnableVertexAttribArray(0);
  // Locations 0, 1 and 2 must match the inputs of the effect vertex shader.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        Offset(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        Offset(offsetof(EffectVertex, shape)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex),
                        Offset(offsetof(EffectVertex, color)));
  glBindVertexArray(0);
  return true;
}

void SceneRenderer::Draw(const FrameScene& scene) {
  GLint viewport[4] = {0, 0, 1, 1};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Origin and inverse size of the viewport: 1280 by 720 at the corner gives 0, 0, 1/1280, 1/720.
  // The max keeps an empty viewport from dividing by zero.
  viewport_ = {static_cast<float>(viewport[0]), static_cast<float>(viewport[1]),
               1.0f / static_cast<float>(std::max(viewport[2], 1)),
               1.0f / static_cast<float>(std::max(viewport[3], 1))};
  grade_ = scene.view.postProcessing ? scene.slowMotion : 0.0f;
  // Unit 1 is the number given to uShadowMap in the ground and mesh programs; unit 0 is made
  // active again for code that binds textures without choosing a unit.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows_.texture());
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Nearest first, so a software renderer's depth test skips the pixels a later pass would shade
  // in vain: the meshes, the ground around them, then the sky wherever nothing stands.
  if (scene.view.hasCamera) {
    DrawOpaqueMeshes(scene);
    DrawGround(scene);
  }
  // Runs without a camera too, so such a frame still gets a background.
  DrawSky(scene);
  if (scene.view.hasCamera) {
    // Transparent meshes and effects write no depth, so a sky drawn after them would paint over
    // them; they also need it there to blend with.
    DrawTransparentMeshes(scene);
    DrawEffects(scene);
  }
  glBindVertexArray(0);
}

void SceneRenderer::DrawShadows(const FrameScene& scene) {
  if (scene.view.hasCamera) shadows_.Render(scene, meshes_);
}

// The program must already be in use. The viewport is the one the last Draw stored, which
// DrawOverUi relies on as well.
void SceneRenderer::SetGrade(ShaderProgram& program, float strength) const {
  glUniform1f(program.Uniform("uGrade"), strength);
  Set(program.Uniform("uGradeTint"), kSlowMotionTint);
  glUniform4f(program.Uniform("uGradeViewport"), viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
}

void SceneRenderer::DrawSky(const FrameScene& scene) {
  const ViewSetup& view = scene.view;
  // At the far end of the depth range: it fills only what the scene left empty.
  glEnable(GL_DEPTH_TEST);
  // The sky's depth equals the cleared value of 1, which GL_LESS would reject.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky_.Use();
  const Vec3 right = view.hasCamera ? view.right : Vec3::Right();
  const Vec3 up = view.hasCamera ? view.up : Vec3::Up();
  const Vec3 forward = view.hasCamera ? view.forward : Vec3::Forward();
  // Scaled to half the view's width and height at distance 1, so forward plus or minus these
  // reaches the screen's edges: with a 90 degree field and an aspect of 1.5, up has length 1 and
  // right 1.5.
  Set(sky_.Uniform("uCameraRight"), right * (view.tanHalfFovY * view.aspect));
  Set(sky_.Uniform("uCameraUp"), up * view.tanHalfFovY);
  Set(sky_.Uniform("uCameraForward"), forward);
  Set(sky_.Uniform("uZenith"), scene.environment.sky);
  Set(sky_.Uniform("uHorizon"), scene.environment.horizon);
  Set(sky_.Uniform("uSunDirection"), scene.light.towardLight.Normalized());
  Set(sky_.Uniform("uSunColor"), scene.light.color);
  SetGrade(sky_, grade_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::DrawGround(const FrameScene& scene) {
  const ViewSetup& view = scene.view;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  const EnvironmentSetup& e = scene.environment;
  // A pattern number outside the array is clamped to its first or last program instead of indexing
  // past it.
  ShaderProgram& ground =
      ground_[static_cast<std::size_t>(std::clamp(e.pattern, 0, static_cast<int>(ground_.size()) - 1))];
  ground.Use();
  glUniformMatrix4fv(ground.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
  glUniformMatrix4fv(ground.Uniform("uLightViewProjection"), 1, GL_FALSE,
                     shadows_.lightViewProjection().m.data());
  glUniform1i(ground.Uniform("uShadowMap"), 1);
  // The ground moves along with the camera in x and z, so its edge stays 300 units away in each of
  // those directions however far the player goes.
  Set(ground.Uniform("uCenter"), Vec3{view.position.x, 0, view.position.z});
  glUniform1f(ground.Uniform("uHalfSize"), kGroundHalfSize);
  glUniform1f(ground.Uniform("uHeight"), kGroundHeight);
  Set(ground.Uniform("uCameraPosition"), view.position);
  Set(ground.Uniform("uGroundColor"), e.ground);
  Set(ground.Uniform("uDetailColor"), e.groundDetail);
  Set(ground.Uniform("uFogColor"), e.horizon);
  glUniform1f(ground.Uniform("uFogDistance"), e.fogDistance);
  glUniform1f(ground.Uniform("uStripWidth"), e.groundWidth);
  Set(ground.Uniform("uLightColor"), scene.light.color);
  SetGrade(ground, grade_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Goes through the lists twice, once for smooth and once for flat faces, as each needs its own
// program. Depth, blending and winding are the caller's to set beforehand.
void SceneRenderer::DrawMeshes(const FrameScene& scene, const MeshLists& lists, float grade) {
  for (const bool flat : {false, true}) {
    ShaderProgram& program = flat ? flatMesh_ : mesh_;
    UseMeshProgram(scene, program);
    SetGrade(program, grade);
    meshes_.DrawAll(scene, lists, true, MeshLibrary::Detail::ByView,
                    flat ? MeshLibrary::Faces::Flat : MeshLibrary::Faces::Smooth);
  }
}

void SceneRenderer::UseMeshProgram(const FrameScene& scene, ShaderProgram& program) {
  const ViewSetup& view = scene.view;
  program.Use();
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m.data());
  glUniformMatrix4fv(program.Uniform("uLightViewProjection"), 1, GL_FALSE,
                     shadows_.lightViewProjection().m.data());
  glUniform1i(program.Uniform("uShadowMap"), 1);
  Set(program.Uniform("uLightDirection"), scene.light.towardLight.Normalized());
  // Meshes take three quarters of the light's colour, while the ground gets it in full.
  Set(program.Uniform("uLightColor"), scene.light.color * 0.75f);
  Set(program.Uniform("uSkyAmbient"), SkyAmbient(scene.environment));
  Set(program.Uniform("uGroundAmbient"), GroundAmbient(scene.environment));
  Set(program.Uniform("uCameraPosition"), view.position);
  Set(program.Uniform("uFogColor"), scene.environment.horizon);
  glUniform1f(program.Uniform("uFogDistance"), scene.environment.fogDistance);
}

void SceneRenderer::DrawOpaqueMeshes(const FrameScene& scene) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // The camera's projection mirrors the game's left-handed axes into OpenGL's, so outward faces wind
  // clockwise on screen.
  glFrontFace(GL_CW);
  // This picks the face but does not turn culling on. The glDisable after drawing keeps culling
  // from reaching the ground and sky, which follow.
  glCullFace(GL_BACK);
  DrawMeshes(scene, scene.opaque, grade_);
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::DrawTransparentMeshes(const FrameScene& scene) {
  bool any = false;
  for (const auto& list : scene.transparent) any = any || !list.empty();
  if (!any) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Still tested against the solid scene, but not written, so one transparent surface does not
  // hide another behind it.
  glDepthMask(GL_FALSE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  DrawMeshes(scene, scene.transparent, grade_);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
}

void SceneRenderer::DrawOverUi(const FrameScene& scene) {
  bool any = false;
  for (const auto& list : scene.overUi) any = any || !list.empty();
  if (!scene.view.hasCamera || !any) return;
  // The UI under them drew no depth; the scene's depth would hide them behind the level.
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys both the depth mask and the scissor. Draw leaves the mask off, so without these
  // two calls the clear would do nothing or cover only part of the window.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE1);
  // This runs apart from Draw, with the UI drawn in between, so the texture bound there cannot be
  // counted on.
  glBindTexture(GL_TEXTURE_2D, shadows_.texture());
  glActiveTexture(GL_TEXTURE0);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  DrawMeshes(scene, scene.overUi, 0);  // over the UI, which the grade does not cover
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
}

void SceneRenderer::DrawEffects(const FrameScene& scene) {
  if (scene.effects.empty() && scene.glowEffects.empty()) return;
  // The depth function is inherited from the pass before: GL_LEQUAL after the sky, GL_LESS after
  // transparent meshes. Either one hides effects behind solid surfaces.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  effect_.Use();
  glUniformMatrix4fv(effect_.Uniform("uViewProjection"), 1, GL_FALSE, scene.view.viewProjection.m.data());
  SetGrade(effect_, grade_);
  glBindVertexArray(effectVao_);
  glBindBuffer(GL_ARRAY_BUFFER, effectBuffer_);
  const auto draw = [](const std::vector<EffectVertex>& vertices) {
    if (vertices.empty()) return;
    // Each call replaces the buffer's whole storage, so the second list can be uploaded while the
    // first draw is still pending.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  };
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUniform1i(effect_.Uniform("uAdditive"), 0);
  // Ordinary effects come first, so dark patches and trails do not dim the light that the glowing
  // ones add.
  draw(scene.effects);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light adds up: a flash over fire over sparks
  glUniform1i(effect_.Uniform("uAdditive"), 1);
  draw(scene.glowEffects);
  // Puts back the usual blend function; blending stays on and depth writes stay off for whatever
  // is drawn next.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace app::desktop
