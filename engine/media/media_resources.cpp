/*
 * Connects content references to the code that loads meshes, audio clips, materials and animator
 * controllers. Each loader first checks the requested C++ type, then works out which form the
 * reference has, refuses extra keys and loads from the resolved path. Materials and controllers
 * may also point to a data asset, which goes back through the resource cache. The loaders are
 * reached through ResourceRegistry, so registration has to come before content that uses these
 * references.
 */
#include "engine/media/media_resources.h"

#include <memory>
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/core/content_error.h"
#include "engine/media/animator_controller.h"
#include "engine/media/audio_clip.h"
#include "engine/media/material.h"
#include "engine/media/mesh_asset.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/resource_registry.h"

namespace engine {
namespace {

// Loaders return shared_ptr<void>, which carries no type, so a mismatch has to be caught before
// loading. The match is exact: a base or derived type is refused.
template <typename T>
void ExpectType(const std::type_info& requested, std::string_view kind) {
  if (requested != typeid(T)) {
    throw ContentError("a {\"" + std::string(kind) + "\": ...} reference cannot fill this field");
  }
}

// A reference by path has that one key.
void ExpectOnlyKey(const nlohmann::json& reference, std::string_view key) {
  // For example {"clip": "a.wav", "volume": 1} fails and names "volume", so a misplaced setting is
  // not silently ignored.
  for (auto it = reference.begin(); it != reference.end(); ++it) {
    if (it.key() != key)
      throw ContentError("unknown key '" + it.key() + "' in a " + std::string(key) + " reference");
  }
}

// Tests only that the key is there; its value may be of any JSON type.
bool HasPathKey(const nlohmann::json& reference, std::string_view key) {
  return reference.is_object() && reference.contains(key);
}

std::shared_ptr<void> LoadClipResource(const nlohmann::json& reference, const std::type_info& requested,
                                       ResourceContext& context) {
  ExpectType<AudioClip>(requested, context.kind());
  const std::string& path = context.path();
  ExpectOnlyKey(reference, context.kind());
  // The resolved path opens the file, while the shorter content path is passed along as its label.
  return LoadAudioClip(context.content().Resolve(path), path);
}

// {"asset": PATH}: the data asset loader reads and shares it like every other asset.
std::shared_ptr<void> LoadAsAsset(const nlohmann::json& reference, const std::type_info& requested,
                                  ResourceContext& context) {
  return context.cache().Load(kDataAssetKind, reference, requested);
}

std::shared_ptr<void> LoadMaterialResource(const nlohmann::json& reference, const std::type_info& requested,
                                           ResourceContext& context) {
  ExpectType<Material>(requested, context.kind());
  // The path form is tried first, so a reference holding both "material" and "asset" is refused by
  // ExpectOnlyKey.
  if (context.hasPath()) {
    ExpectOnlyKey(reference, context.kind());
    const std::string& path = context.path();
    return LoadMaterial(context.content().Resolve(path), path);
  }
  // Catches a key whose value is not a usable path, such as {"material": 5}. Without this it would
  // reach the inline parser and be reported as a bad material field.
  if (HasPathKey(reference, context.kind())) {
    throw ContentError("expected {\"material\": PATH} with a text path, got " + reference.dump());
  }
  // Must come before the inline case, where "asset" would be taken for a material field.
  if (HasPathKey(reference, kDataAssetKind)) return LoadAsAsset(reference, requested, context);
  // Inline: the renderer's own material.
  return ParseMaterial(reference, "", "Material");
}

std::shared_ptr<void> LoadControllerResource(const nlohmann::json& reference, const std::type_info& requested,
                                             ResourceContext& context) {
  ExpectType<AnimatorController>(requested, context.kind());
  // Taken only without a controller path. There is no inline form, so everything else goes on to
  // the path case.
  if (HasPathKey(reference, kDataAssetKind) && !context.hasPath())
    return LoadAsAsset(reference, requested, context);
  const std::string& path = context.path();
  ExpectOnlyKey(reference, context.kind());
  return LoadAnimatorController(context.content().Resolve(path), path);
}

// Meshes come from a path only; there is no asset or inline form.
std::shared_ptr<void> LoadMeshResource(const nlohmann::json& reference, const std::type_info& requested,
                                       ResourceContext& context) {
  ExpectType<MeshAsset>(requested, context.kind());
  const std::string& path = context.path();
  ExpectOnlyKey(reference, context.kind());
  return LoadMeshAsset(context.content().Resolve(path), path);
}

}  // namespace

// Each kind name is also the JSON key that holds the path, since the loaders look for
// context.kind() in the reference.
void RegisterMediaResourceLoaders() {
  ResourceRegistry::Register(std::string(MeshAsset::kResourceKind), LoadMeshResource);
  ResourceRegistry::Register(std::string(AudioClip::kResourceKind), LoadClipResource);
  ResourceRegistry::Register(std::string(Material::kResourceKind), LoadMaterialResource);
  ResourceRegistry::Register(std::string(AnimatorController::kResourceKind), LoadControllerResource);
}

}  // namespace engine
