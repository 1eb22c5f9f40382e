#pragma once
// A surface look: a colour (and a name for messages and inspection). Content gives a renderer its
// material in one of three ways:
//   {"color": [1, 0, 0, 1]}                 inline: a material of its own for that renderer
//   {"material": "materials/enemy.json"}    a material file {"name": ..., "color": [...], "emission": 0},
//   shared by
//                                           every reference to it
//   {"asset": "data/materials/enemy"}       a data asset with "type": "Material", shared likewise
// Shared materials are shared for real: changing one's colour changes every renderer that uses it
// (MeshRenderer::material() gives a renderer a copy of its own first).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

struct Material {
  static constexpr std::string_view kResourceKind = "material";

  std::string name;
  Color color = Color::White();
  float emission = 0;  // 0 lit by the sun … 1 glowing in its own colour (an enemy's shot)

  const std::string& ResourceName() const { return name; }

  static void Reflect(TypeBuilder<Material>& t);
};

// A material from its JSON object (every key but "type" must be a field; a "type" must be
// "Material"). Errors are ContentErrors naming `label` as the file. `name` fills in a missing "name".
std::shared_ptr<Material> ParseMaterial(const nlohmann::json& json, const std::string& label,
                                        const std::string& name);
// Reads a material file.
std::shared_ptr<Material> LoadMaterial(const std::filesystem::path& file, std::string name = {});

}  // namespace engine
