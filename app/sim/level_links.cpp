/*
 * Checks that each `nextLevel` found in the build list's scenes names a scene of that list which
 * has a LevelManager itself. A first pass over the scene files gathers the level scenes and the
 * links, and a second judges the links, because a link may point to a scene read later. The result
 * is one message per bad link, empty when none is found.
 */
#include "app/sim/level_links.h"

#include <set>

#include "engine/core/content_error.h"
#include "engine/scene/build_list.h"
#include "engine/scene/content_root.h"

namespace app::sim {
namespace {

constexpr const char* kLevelManager = "LevelManager";
constexpr const char* kNextLevel = "nextLevel";

// The value stays raw JSON so that one that is not a string can still be reported as written.
struct Link {
  std::string object;
  std::string field;
  nlohmann::json value;
};

// The LevelManager settings in a scene's objects: on the component itself, or set on a placed template.
void FindLinks(const nlohmann::json& object, const std::string& parentPath, int depth, bool& hasManager,
               std::vector<Link>& links) {
  constexpr int kDeepEnough = 64;
  // Roots start at depth 0, so objects nested deeper than 64 are skipped along with their
  // children.
  if (!object.is_object() || depth > kDeepEnough) return;
  const std::string name = object.contains("name") && object["name"].is_string()
                               ? object["name"].get<std::string>()
                               : std::string("GameObject");
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  if (auto components = object.find("components"); components != object.end() && components->is_array()) {
    for (const nlohmann::json& component : *components) {
      if (!component.is_object() || component.value("type", "") != kLevelManager) continue;
      // Set even without a `nextLevel`: such a scene counts as a level that others may link to,
      // but adds no link of its own. The flag is never cleared here, so the caller must start it
      // at false for each scene.
      hasManager = true;
      if (component.contains(kNextLevel))
        links.push_back({path, std::string(kLevelManager) + "." + kNextLevel, component[kNextLevel]});
    }
  }
  if (auto sets = object.find("set"); sets != object.end() && sets->is_object()) {
    if (auto manager = sets->find(kLevelManager); manager != sets->end() && manager->is_object()) {
      hasManager = true;
      if (manager->contains(kNextLevel))
        links.push_back(
            {path, std::string("set.") + kLevelManager + "." + kNextLevel, (*manager)[kNextLevel]});
    }
  }
  if (auto children = object.find("children"); children != object.end() && children->is_array()) {
    for (const nlohmann::json& child : *children) FindLinks(child, path, depth + 1, hasManager, links);
  }
}

}  // namespace

std::vector<std::string> CheckLevelLinks(const std::filesystem::path& contentDir) {
  std::vector<std::string> errors;
  const engine::ContentRoot content(contentDir);
  engine::BuildList list;
  try {
    list = engine::BuildList::Load(content);
  } catch (const engine::ContentError&) {
    return errors;  // reported by the content checks already
  }
  std::set<std::string> levels;
  std::vector<std::pair<std::string, std::vector<Link>>> linksByFile;
  for (const std::string& scene : list.scenes()) {
    const std::string file = engine::SceneFile(scene);
    try {
      const nlohmann::json json = content.ReadJson(file);
      bool hasManager = false;
      std::vector<Link> links;
      if (auto objects = json.find("objects");
          json.is_object() && objects != json.end() && objects->is_array()) {
        for (const nlohmann::json& object : *objects) FindLinks(object, "", 0, hasManager, links);
      }
      if (hasManager) levels.insert(scene);
      // Kept in build list order, which is also the order of the messages.
      linksByFile.emplace_back(file, std::move(links));
    } catch (const engine::ContentError&) {
      // reported by the content checks already
    }
  }
  for (const auto& [file, links] : linksByFile) {
    for (const Link& link : links) {
      // A null, a number or the name of a scene without a LevelManager all fail here.
      if (link.value.is_string() && levels.count(link.value.get<std::string>()) > 0) continue;
      // The error is built only for its text and not thrown, so one bad link doesn't hide the
      // next.
      errors.push_back(engine::ContentError(file, link.object, link.field,
                                            "names no level scene of the build list: " + link.value.dump())
                           .what());
    }
  }
  return errors;
}

}  // namespace app::sim
