#pragma once
// A template (prefab): templates/PATH.json holds one object — the template's root, with its
// components and children — in the scene object format. Content refers to it as
// {"template": "PATH"}; a component holds it in a field of type std::shared_ptr<const Template> and
// builds copies with Instantiate (instantiate.h). The parsed JSON is loaded once and shared.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

namespace engine {

class ResourceContext;

// Shared: a template's plan (template_plan.h) is kept only for the template it was made from.
struct Template : std::enable_shared_from_this<Template> {
  static constexpr std::string_view kResourceKind = "template";

  std::string path;     // "screens/WinCanvas"
  std::string file;     // "templates/screens/WinCanvas.json"
  nlohmann::json root;  // the root object

  const std::string& ResourceName() const { return path; }
  // The root's name when the file gives none: the last part of the path ("WinCanvas").
  std::string DefaultName() const;
};

// "templates/PATH.json".
std::string TemplateFile(std::string_view path);

// The loader of kind "template".
std::shared_ptr<void> LoadTemplateResource(const nlohmann::json& reference,
                                           const std::type_info& requestedType, ResourceContext& context);

}  // namespace engine
