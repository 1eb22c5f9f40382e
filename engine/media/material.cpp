/*
 * Turns material JSON into shared Material objects: LoadMaterial reads a file and passes its JSON
 * to ParseMaterial, which checks it and fills the fields by reflection.
 */
#include "engine/media/material.h"

#include "engine/core/content_error.h"
#include "engine/media/media_files.h"

namespace engine {

void Material::Reflect(TypeBuilder<Material>& t) {
  t.Field("name", &Material::name).Field("color", &Material::color).Field("emission", &Material::emission);
}

std::shared_ptr<Material> ParseMaterial(const nlohmann::json& json, const std::string& label,
                                        const std::string& name) {
  if (!json.is_object()) throw ContentError(label, "", "", "expected a material {\"color\": [r, g, b, a]}");
  // "type" is optional, and it is checked here because Bind is told to skip that key.
  if (auto type = json.find("type"); type != json.end() && *type != "Material") {
    throw ContentError(label, "", "type", "expected \"Material\", got " + type->dump());
  }
  // Registered here too, so parsing does not depend on RegisterMediaTypes having run.
  const TypeInfo& info = TypeRegistry::Get().RegisterRecord<Material>("Material");
  auto material = std::make_shared<Material>();
  NullBindContext context;
  try {
    info.Bind(material.get(), json, context, {"type"});
  } catch (const ContentError& e) {
    // The binding error does not know the file, so the label is added on the way out.
    throw e.At(label, "", "");
  }
  if (material->name.empty()) material->name = name;
  return material;
}

std::shared_ptr<Material> LoadMaterial(const std::filesystem::path& file, std::string name) {
  // Without a name, the file name with its extension serves as both error label and default
  // material name.
  if (name.empty()) name = file.filename().string();
  return ParseMaterial(media_detail::ReadJsonFile(file, name, "material"), name, name);
}

}  // namespace engine
