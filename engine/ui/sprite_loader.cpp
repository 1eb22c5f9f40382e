/*
 * Registers a function that turns a sprite reference into a Sprite holding just the path. It
 * checks the wanted type, the file extension and the file's existence in that order, throwing a
 * ContentError at the first failure; the picture itself is not opened.
 */
#include "engine/ui/sprite_loader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>

#include "engine/core/content_error.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/resource_registry.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

bool IsPictureFile(std::string_view path) {
  static constexpr std::array<std::string_view, 5> kExtensions = {".png", ".jpg", ".jpeg", ".bmp", ".tga"};
  // The text from the last dot on must match a whole entry, so "art.v2/coin" fails with
  // ".v2/coin".
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(path.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

}  // namespace

void RegisterSpriteLoader() {
  ResourceRegistry::Register(std::string(Sprite::kResourceKind),
                             [](const nlohmann::json&, const std::type_info& type, ResourceContext& context) {
                               if (type != typeid(Sprite))
                                 throw ContentError("a picture cannot be used here");
                               const std::string& path = context.path();
                               if (!IsPictureFile(path)) {
                                 throw ContentError("'" + path + "' is not a picture (png, jpg, bmp or tga)");
                               }
                               if (!context.content().Exists(path))
                                 throw ContentError("no picture '" + path + "'");
                               // The void pointer still deletes a Sprite properly, but whoever
                               // uses it must cast it back to exactly that type.
                               return std::static_pointer_cast<void>(std::make_shared<Sprite>(path));
                             });
}

}  // namespace engine
