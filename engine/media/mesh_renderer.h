#pragma once
// Renderers: what the renderer draws for an object. `Renderer` holds the material; `MeshRenderer`
// adds one of the built-in meshes or a loaded glTF mesh (content: {"type": "MeshRenderer",
// "mesh": "capsule" or "meshes/head.glb", "material": {"color": [1, 0, 0, 1]}, "enabled": true}).
//
// Materials follow a commercial engine's rule: `sharedMaterial` is the material as referenced, which
// other renderers may use too; `material()` returns a copy owned by this renderer, made on first use
// and kept from then on ("Enemy (Instance)"), so changing it changes this renderer only. Assigning a
// shared material drops the copy.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/media/material.h"
#include "engine/media/mesh_asset.h"

namespace engine {

class Renderer : public Component {
 public:
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own material (a copy of the shared one, or a new white one when it has none).
  Material& material();
  bool hasOwnMaterial() const { return ownsMaterial_; }
  // The colour to draw with: the material's, white without one.
  Color color() const { return material_ ? material_->color : Color::White(); }
  // Drawn this frame: enabled and on an active object.
  bool isVisible() const { return isActiveAndEnabled(); }
  // A hit: the surface flashes white and fades back over `seconds` of real time.
  void Flash(float seconds);
  // How much of the flash is left now: 1 at the hit … 0 (none).
  float flashAmount() const;

  static void Reflect(TypeBuilder<Renderer>& t);

 protected:
  Renderer() = default;

 private:
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  double flashStart_ = 0;
  float flashSeconds_ = 0;
};

enum class MeshKind { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4 };

// "box", "sphere", "capsule", "cylinder", "plane".
std::string_view MeshKindName(MeshKind kind);
// False for an unknown name.
bool ParseMeshKind(std::string_view name, MeshKind& out);

// What "mesh" names in content: a built-in shape, or a .glb file loaded through the resources.
struct MeshChoice {
  MeshKind kind = MeshKind::Box;
  std::shared_ptr<const MeshAsset> asset;
};

class MeshRenderer : public Renderer {
 public:
  MeshKind mesh = MeshKind::Box;
  // A loaded mesh, drawn instead of `mesh` when set.
  std::shared_ptr<const MeshAsset> meshAsset;

  // The box around what is drawn, in the object's own axes (before its scale).
  Vec3 localBoundsMin() const;
  Vec3 localBoundsMax() const;
  // The farthest point of what is drawn from the object's origin (before its scale).
  float localRadius() const;

  static void Reflect(TypeBuilder<MeshRenderer>& t);
};

// A text: one of the built-in names, or a path ending in ".glb" (relative to content/).
template <>
struct FieldCodec<MeshChoice> {
  static void Bind(MeshChoice& v, const nlohmann::json& j, BindContext& context);
  static nlohmann::json Inspect(const MeshChoice& v);
};

}  // namespace engine
