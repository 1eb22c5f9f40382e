/*
 * Turns a template reference into a shared Template by mapping its path to a file and parsing that
 * file's JSON.
 */
#include "engine/scene/template.h"

#include "engine/core/content_error.h"
#include "engine/scene/resource_cache.h"

namespace engine {

std::string Template::DefaultName() const {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TemplateFile(std::string_view path) { return "templates/" + std::string(path) + ".json"; }

std::shared_ptr<void> LoadTemplateResource(const nlohmann::json& reference,
                                           const std::type_info& requestedType, ResourceContext& context) {
  // The cache's typed Load casts the returned pointer without a check, so a wrong type has to be
  // refused here.
  if (requestedType != typeid(Template)) throw ContentError("a template cannot go in this field");
  const std::string& path = context.path();
  // A reference holds its path and nothing else; a stray key is reported rather than ignored.
  for (auto it = reference.begin(); it != reference.end(); ++it) {
    if (it.key() != Template::kResourceKind)
      throw ContentError("unknown key '" + it.key() + "' in a template reference");
  }
  auto loaded = std::make_shared<Template>();
  loaded->path = path;
  loaded->file = TemplateFile(path);
  loaded->root = context.content().ReadReferencedJson(loaded->file);
  // Nothing below the root is checked here.
  if (!loaded->root.is_object())
    throw ContentError(loaded->file, "", "", "expected the template's root object");
  return loaded;
}

}  // namespace engine
