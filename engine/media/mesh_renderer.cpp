/*
 * Holds the material and flash state of drawn objects and answers which shape a mesh renderer
 * shows and how big it is. Content text goes through the codec's Bind, which yields a built-in
 * kind or a loaded asset, and the reflected "mesh" accessor copies both into the renderer. Bounds
 * and radius prefer the asset and fall back to fixed sizes for the kind.
 */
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

// Copies only while ownsMaterial_ is false; SetSharedMaterial clears it, so the next call copies
// again. The copy replaces material_, so sharedMaterial() and color() see it too.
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

// Falls linearly on the unscaled clock: 0.05 s into Flash(0.2f) it gives 1 − 0.25 = 0.75. A zero
// length returns early, which avoids dividing by zero.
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

Vec3 MeshRenderer::localBoundsMin() const {
  if (meshAsset) return meshAsset->boundsMin;
  switch (mesh) {
    case MeshKind::Capsule:
    case MeshKind::Cylinder:
      return {-0.5f, -1, -0.5f};
    case MeshKind::Plane:
      return {-5, 0, -5};
    default:
      return {-0.5f, -0.5f, -0.5f};
  }
}

// The built-in boxes mirror about the origin, so negating the minimum gives the maximum; a loaded
// mesh need not be centred.
Vec3 MeshRenderer::localBoundsMax() const { return meshAsset ? meshAsset->boundsMax : -localBoundsMin(); }

// The values follow from the half sizes in localBoundsMin: the cylinder's rim is sqrt(0.5² + 1²) ≈
// 1.118 away, the plane's corner sqrt(5² + 5²) ≈ 7.071, rounded up.
float MeshRenderer::localRadius() const {
  if (meshAsset) return meshAsset->radius;
  switch (mesh) {
    case MeshKind::Box:
      return 0.866f;
    case MeshKind::Sphere:
      return 0.5f;
    case MeshKind::Capsule:
      return 1.0f;
    case MeshKind::Cylinder:
      return 1.118f;
    case MeshKind::Plane:
      return 7.072f;
  }
  return 1.0f;
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Accessor(
      "mesh",
      [](const MeshRenderer& r) {
        return MeshChoice{r.mesh, r.meshAsset};
      },
      [](MeshRenderer& r, MeshChoice choice) {
        r.mesh = choice.kind;
        r.meshAsset = std::move(choice.asset);
      });
}

void FieldCodec<MeshChoice>::Bind(MeshChoice& v, const nlohmann::json& j, BindContext& context) {
  if (!j.is_string()) detail::ThrowType("a mesh name or a .glb path", j);
  const std::string& name = j.get_ref<const std::string&>();
  if (ParseMeshKind(name, v.kind)) return;
  // The length test comes first so that size() - 4 cannot wrap round; it also rejects a bare
  // ".glb".
  if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".glb") != 0) {
    throw ContentError("unknown mesh \"" + name +
                       "\" (expected box, sphere, capsule, cylinder, plane or a .glb file)");
  }
  // The reference is made once per thread and its path rewritten in place: a horde level binds a
  // mesh on every limb of every character, and each made a small JSON object of its own.
  thread_local nlohmann::json reference = {{std::string(MeshAsset::kResourceKind), ""}};
  thread_local bool referenceInUse = false;
  nlohmann::json own;
  nlohmann::json& used = referenceInUse ? own : reference;
  if (&used == &own) own = {{std::string(MeshAsset::kResourceKind), ""}};
  used.begin()->get_ref<std::string&>() = name;
  // Read before the flag is set: a Bind entered on this thread during ResolveResource finds the
  // flag set and uses `own`, leaving the outer call's path intact. Only the outer call clears the
  // flag, and the destructor does so even when resolving throws.
  const bool outer = !referenceInUse;
  referenceInUse = true;
  struct Release {
    bool outer;
    ~Release() {
      if (outer) referenceInUse = false;
    }
  } release{outer};
  v.asset = std::static_pointer_cast<const MeshAsset>(
      context.ResolveResource(MeshAsset::kResourceKind, used, typeid(MeshAsset)));
}

nlohmann::json FieldCodec<MeshChoice>::Inspect(const MeshChoice& v) {
  return v.asset ? v.asset->name : std::string(MeshKindName(v.kind));
}

}  // namespace engine
