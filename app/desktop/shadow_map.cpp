#include "app/desktop/shadow_map.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "app/desktop/mesh_detail.h"
#include "app/desktop/shader_sources.h"

namespace app::desktop {
namespace {

using engine::Mat4;
using engine::Quat;
using engine::Vec3;

constexpr float kJumpMetres = 1.5f;  // the view moved this far since the map was drawn: draw it again
// A caster this small for its distance from the view (about three pixels in radius) throws a shadow
// no one can see.
constexpr float kTinyCasterRatio = 0.004f;

// The sun's orthographic view of the box around `centre`.
Mat4 LightViewProjection(Vec3 towardLight, Vec3 centre, int size) {
  const Vec3 toward = towardLight.Normalized();
  const Quat rotation =
      Quat::LookRotation(-toward, std::abs(toward.y) > 0.99f ? Vec3::Forward() : Vec3::Up());
  const Vec3 right = rotation * Vec3::Right();
  const Vec3 up = rotation * Vec3::Up();
  // Whole texels across the light's view: the same world point stays on the same texel.
  const float texel = 2 * ShadowMap::kHalfExtent / static_cast<float>(size);
  const float x = std::floor(engine::Dot(centre, right) / texel) * texel;
  const float y = std::floor(engine::Dot(centre, up) / texel) * texel;
  const Vec3 snapped = right * x + up * y + toward * engine::Dot(centre, toward);
  const Vec3 eye = snapped + toward * (ShadowMap::kDepthRange * 0.5f);
  const Quat inverse = rotation.Inverse();
  const Mat4 view = Mat4::TRS(inverse * -eye, inverse, Vec3::One());
  Mat4 projection;
  projection.m.fill(0);
  const float n = 0.5f, f = ShadowMap::kDepthRange;
  projection.at(0, 0) = 1 / ShadowMap::kHalfExtent;
  projection.at(1, 1) = 1 / ShadowMap::kHalfExtent;
  projection.at(2, 2) = 2 / (f - n);
  projection.at(2, 3) = -(f + n) / (f - n);
  projection.at(3, 3) = 1;
  return projection * view;
}

}  // namespace

ShadowMap::~ShadowMap() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_ != 0) glDeleteTextures(1, &depth_);
}

bool ShadowMap::Init(int size, std::string& error, int refreshEvery) {
  if (!depthProgram_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error)) return false;
  size_ = size;
  refreshEvery_ = std::max(refreshEvery, 1);
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float lit[4] = {1, 1, 1, 1};  // beyond the map everything is in the sun
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the driver refused the shadow map";
  return complete;
}

bool ShadowMap::Render(const FrameScene& scene, MeshLibrary& meshes) {
  const ViewSetup& view = scene.view;
  Vec3 flat{view.forward.x, 0, view.forward.z};
  flat = flat.SqrLength() > 1e-6f ? flat.Normalized() : Vec3::Forward();
  // Most of the box ahead of the camera, where the view spreads out.
  const Vec3 centre = Vec3{view.position.x, 0, view.position.z} + flat * (kHalfExtent * 0.6f);
  const Vec3 toward = scene.light.towardLight;
  const bool jumped = (centre - drawnCentre_).SqrLength() > kJumpMetres * kJumpMetres ||
                      (toward - drawnToward_).SqrLength() > 1e-6f;
  if (drawn_ && !jumped && ++framesSinceDrawn_ < refreshEvery_) return false;
  drawn_ = true;
  framesSinceDrawn_ = 0;
  drawnCentre_ = centre;
  drawnToward_ = toward;
  lightViewProjection_ = LightViewProjection(toward, centre, size_);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);  // keeps lit faces from shadowing themselves
  depthProgram_.Use();
  glUniformMatrix4fv(depthProgram_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                     lightViewProjection_.m.data());
  const Mat4& light = lightViewProjection_;
  const Vec3& eye = view.position;
  // Two references: small enough for std::function to hold without allocating.
  const auto casts = [&light, &eye](const MeshInstance& instance, float meshRadius) {
    const Mat4& m = instance.model;
    const Vec3 centre{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    const float radius = meshRadius * ScaleOf(m);
    if (radius < (centre - eye).Length() * kTinyCasterRatio) return false;
    // Outside the map's box it draws nothing: the orthographic box is 2 × 2 in clip space.
    const Vec3 p = light.MultiplyPoint(centre);
    const float reach = 1 + radius / kHalfExtent;
    return std::abs(p.x) <= reach && std::abs(p.y) <= reach;
  };
  meshes.DrawAll(scene, scene.opaque, false, MeshLibrary::Detail::Low, MeshLibrary::Faces::Any, casts);
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

}  // namespace app::desktop
