/*
 * Keeps the loaders in one map for the whole process, built on first use, which registering,
 * looking up and listing kinds go through.
 */
#include "engine/scene/resource_registry.h"

#include <map>

#include "engine/scene/data_asset.h"
#include "engine/scene/template.h"

namespace engine {
namespace {

// The transparent std::less<> lets Find look up a string_view without building a std::string.
std::map<std::string, ResourceLoader, std::less<>>& Loaders() {
  // The scene layer's own kinds are there from the first use, whoever asks first.
  static std::map<std::string, ResourceLoader, std::less<>> loaders = {
      {std::string(Template::kResourceKind), LoadTemplateResource},
      {std::string(kDataAssetKind), LoadDataAssetResource},
  };
  return loaders;
}

}  // namespace

void ResourceRegistry::Register(std::string kind, ResourceLoader loader) {
  Loaders()[std::move(kind)] = std::move(loader);
}

const ResourceLoader* ResourceRegistry::Find(std::string_view kind) {
  auto& loaders = Loaders();
  auto it = loaders.find(kind);
  // The pointer leads into the map: adding other kinds leaves it valid, while registering this
  // kind again changes the loader behind it.
  return it == loaders.end() ? nullptr : &it->second;
}

std::vector<std::string> ResourceRegistry::Kinds() {
  std::vector<std::string> kinds;
  for (const auto& [kind, loader] : Loaders()) kinds.push_back(kind);
  return kinds;
}

}  // namespace engine
