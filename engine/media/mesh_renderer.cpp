#include "engine/media/mesh_renderer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/content_error.h"
#include "engine/core/world.h"
#include "engine/media/media_reflect.h"

namespace engine {
namespace {

constexpr std::array<std::pair<MeshKind, std::string_view>, 5> kMeshNames{{
    {MeshKind::Box, "box"},
    {MeshKind::Sphere, "sphere"},
    {MeshKind::Capsule, "capsule"},
    {MeshKind::Cylinder, "cylinder"},
    {MeshKind::Plane, "plane"},
}};

}  // namespace

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  ownsMaterial_ = false;
}

Material& Renderer::material() {
  if (!ownsMaterial_) {
    auto copy = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    copy->name = (material_ ? material_->name : std::string("Default")) + " (Instance)";
    material_ = std::move(copy);
    ownsMaterial_ = true;
  }
  return *material_;
}

void Renderer::Flash(float seconds) {
  flashStart_ = world().time().unscaledTime;
  flashSeconds_ = std::max(seconds, 0.0f);
}

float Renderer::flashAmount() const {
  if (flashSeconds_ <= 0) return 0;
  const double since = world().time().unscaledTime - flashStart_;
  return Clamp01(1.0f - static_cast<float>(since) / flashSeconds_);
}

void Renderer::Reflect(TypeBuilder<Renderer>& t) {
  t.Accessor(
       "material", [](const Renderer& r) { return r.sharedMaterial(); },
       [](Renderer& r, std::shared_ptr<Material> m) { r.SetSharedMaterial(std::move(m)); })
      .Property("visible", [](const Renderer& r) { return r.isVisible(); });
  media_detail::ReflectEnabled(t);
}

std::string_view MeshKindName(MeshKind kind) {
  for (const auto& [k, name] : kMeshNames) {
    if (k == kind) return name;
  }
  return "box";
}

bool ParseMeshKind(std::string_view name, MeshKind& out) {
  for (const auto& [k, n] : kMeshNames) {
    if (n == name) {
      out = k;
      return true;
    }
  }
  return false;
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Accessor(
      "mesh", [](const MeshRenderer& r) { return std::string(MeshKindName(r.mesh)); },
      [](MeshRenderer& r, const std::string& name) {
        if (!ParseMeshKind(name, r.mesh)) {
          throw ContentError("unknown mesh \"" + name +
                             "\" (expected box, sphere, capsule, cylinder or plane)");
        }
      });
}

}  // namespace engine
