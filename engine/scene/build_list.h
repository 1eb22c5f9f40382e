#pragma once
// The scene list of content/build.json: {"scenes": ["Loading", "GameStart", "Level1", ...]}. The order
// is the build index; index 0 is the app's first scene. Scene NAME lives in scenes/NAME.json.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/content_root.h"

namespace engine {

inline constexpr std::string_view kBuildListFile = "build.json";

class BuildList {
 public:
  BuildList() = default;
  explicit BuildList(std::vector<std::string> scenes) : scenes_(std::move(scenes)) {}

  // Reads build.json; a missing file is an empty list, a malformed one a ContentError.
  static BuildList Load(const ContentRoot& content);
  // Checks a parsed build.json; `fileLabel` names it in errors.
  static BuildList FromJson(const nlohmann::json& json, const std::string& fileLabel);

  const std::vector<std::string>& scenes() const { return scenes_; }
  std::size_t size() const { return scenes_.size(); }
  std::optional<int> IndexOf(std::string_view name) const;

 private:
  std::vector<std::string> scenes_;
};

// "scenes/NAME.json".
std::string SceneFile(std::string_view sceneName);

}  // namespace engine
