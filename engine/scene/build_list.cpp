/*
 * Turns build.json into the ordered list whose positions serve as build indices. Load hands the
 * parsed file to FromJson, which throws at the first entry it rejects, so a list read from content
 * holds no empty or repeated names.
 */
#include "engine/scene/build_list.h"

#include <algorithm>

#include "engine/core/content_error.h"

namespace engine {

BuildList BuildList::Load(const ContentRoot& content) {
  if (!content.Exists(kBuildListFile)) return {};
  const std::string file(kBuildListFile);
  return FromJson(content.ReadJson(kBuildListFile), file);
}

BuildList BuildList::FromJson(const nlohmann::json& json, const std::string& fileLabel) {
  if (!json.is_object()) throw ContentError(fileLabel, "", "", "expected an object {\"scenes\": [...]}");
  // Checked before the list itself, so a misspelled {"scene": []} is reported under the key that
  // was written.
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (it.key() != "scenes") throw ContentError(fileLabel, "", it.key(), "unknown key");
  }
  if (!json.contains("scenes") || !json["scenes"].is_array()) {
    throw ContentError(fileLabel, "", "scenes", "expected a list of scene names");
  }
  std::vector<std::string> scenes;
  const nlohmann::json& list = json["scenes"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string field = "scenes[" + std::to_string(i) + "]";
    if (!list[i].is_string() || list[i].get<std::string>().empty()) {
      throw ContentError(fileLabel, "", field, "expected a scene name, got " + list[i].dump());
    }
    std::string name = list[i].get<std::string>();
    // IndexOf returns the first match, so a second entry of the same name would have an index no
    // lookup could return.
    if (std::find(scenes.begin(), scenes.end(), name) != scenes.end()) {
      throw ContentError(fileLabel, "", field, "scene '" + name + "' is listed twice");
    }
    scenes.push_back(std::move(name));
  }
  return BuildList(std::move(scenes));
}

// Compares whole names exactly; for ["Loading", "GameStart"] the name "GameStart" gives 1.
std::optional<int> BuildList::IndexOf(std::string_view name) const {
  auto it = std::find(scenes_.begin(), scenes_.end(), name);
  if (it == scenes_.end()) return std::nullopt;
  return static_cast<int>(it - scenes_.begin());
}

std::string SceneFile(std::string_view sceneName) { return "scenes/" + std::string(sceneName) + ".json"; }

}  // namespace engine
