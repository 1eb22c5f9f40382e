#pragma once
// Data assets: records of game design data (guns, items, missions) in their own files. Content refers
// to one as {"asset": "data/guns/pistol"}, which reads content/data/guns/pistol.json:
//
//   {"type": "GunItemObj", "id": 1, "price": 500, "icon": {"sprite": "textures/pistol.png"}}
//
// "type" names a record type registered with TypeRegistry::RegisterRecord<T>; every other key is one
// of its fields. Each asset is loaded once per content folder and shared: every field that names it
// holds the same object. A record type usable in component fields declares the resource kind:
//
//   struct GunItemObj {
//     static constexpr std::string_view kResourceKind = "asset";
//     int id = 0;
//     float price = 0;
//     static void Reflect(engine::TypeBuilder<GunItemObj>& t) { t.Field("id", &GunItemObj::id)...; }
//   };
//   TypeRegistry::Get().RegisterRecord<GunItemObj>("GunItemObj");
//   ...
//   std::shared_ptr<const GunItemObj> gun;   // a component field: {"asset": "data/guns/pistol"}
//
// A data asset may refer to resources (other assets, templates, clips), never to scene objects.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/scene/resource_cache.h"

namespace engine {

class TypeInfo;

inline constexpr std::string_view kDataAssetKind = "asset";

// "PATH.json".
std::string DataAssetFile(std::string_view path);

// Reads and binds the asset at `path`. `expected` is the type the caller needs (nullptr: whatever the
// file declares). Not cached: use ResourceCache::Load for shared assets.
std::shared_ptr<void> ReadDataAsset(ResourceCache& cache, const std::string& path, const TypeInfo* expected);

// The loader of kind "asset".
std::shared_ptr<void> LoadDataAssetResource(const nlohmann::json& reference,
                                            const std::type_info& requestedType, ResourceContext& context);

// A data asset for code: LoadAsset<GunItemObj>("data/guns/pistol"), shared with content's references.
template <typename T>
std::shared_ptr<T> LoadAsset(std::string_view path) {
  nlohmann::json reference = nlohmann::json::object();
  reference[std::string(kDataAssetKind)] = std::string(path);
  return std::static_pointer_cast<T>(CurrentResources().Load(kDataAssetKind, reference, typeid(T)));
}

}  // namespace engine
