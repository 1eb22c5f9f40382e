#pragma once
// Loaders of resources by kind: the key a reference uses in content ({"template": ...}, {"asset": ...},
// {"clip": ...}, {"sprite": ...}). The scene layer brings "template" and "asset"; the media and UI
// modules register theirs ("clip", "sprite", "material", "controller", ...) when they start up:
//
//   engine::ResourceRegistry::Register("clip", [](const nlohmann::json& reference,
//                                                 const std::type_info& requestedType,
//                                                 engine::ResourceContext& context) {
//     const std::string& path = context.path();           // "audio/slowmo_fire.wav"
//     return std::static_pointer_cast<void>(LoadClip(context.content().Resolve(path)));
//   });
//
// A loader returns an object of `requestedType` (the field's resource type), or throws ContentError.
// Results are cached by kind, path and type in a ResourceCache, so each is loaded once and shared.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class ResourceContext;

using ResourceLoader = std::function<std::shared_ptr<void>(
    const nlohmann::json& reference, const std::type_info& requestedType, ResourceContext& context)>;

class ResourceRegistry {
 public:
  // Adds the loader of `kind`, or replaces the one registered before.
  static void Register(std::string kind, ResourceLoader loader);
  // nullptr when no module registered the kind.
  static const ResourceLoader* Find(std::string_view kind);
  static std::vector<std::string> Kinds();
};

}  // namespace engine
