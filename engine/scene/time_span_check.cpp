/*
 * Walks parsed JSON recursively and collects an error for each negative number whose key
 * IsTimeSpanName accepts. NegativeTimeSpansInObjects descends the object tree through CheckObject,
 * which builds an object path and hands components and the "set" record to CheckFields;
 * NegativeTimeSpansInAsset goes straight to CheckFields. The public function owns the error vector
 * and the helpers append to it, so one run reports several bad fields.
 */
#include "engine/scene/time_span_check.h"

#include <array>

#include "engine/scene/error_location.h"

namespace engine {
namespace {

bool EndsWith(std::string_view text, std::string_view end) {
  // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
  // than the ending.
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Fields of one component, record or asset; nested records and lists are walked too.
void CheckFields(const nlohmann::json& fields, const std::string& file, const std::string& object,
                 const std::string& prefix, std::vector<ContentError>& errors) {
  // List elements arrive here too, so only records inside a list are examined; a plain number in
  // it ends here.
  if (!fields.is_object()) return;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string field = JoinField(prefix, it.key());
    const nlohmann::json& value = it.value();
    // The bare key is tested, not the joined path. Zero passes.
    if (value.is_number() && value.get<double>() < 0 && IsTimeSpanName(it.key())) {
      errors.emplace_back(file, object, field, "a span of time cannot be negative, got " + value.dump());
    } else if (value.is_object()) {
      CheckFields(value, file, object, field, errors);
    } else if (value.is_array()) {
      for (std::size_t i = 0; i < value.size(); ++i)
        CheckFields(value[i], file, object, field + "[" + std::to_string(i) + "]", errors);
    }
  }
}

void CheckObject(const nlohmann::json& object, const std::string& file, const std::string& parentPath,
                 int depth, std::vector<ContentError>& errors) {
  constexpr int kDeepEnough = 64;  // the builder refuses deeper objects itself
  // The root has depth 0, so objects down to depth 64 are checked.
  if (!object.is_object() || depth > kDeepEnough) return;
  std::string name = object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>()
                                                                           : std::string("GameObject");
  // A child "Gun" under a root "Player" is reported as "Player/Gun".
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  if (auto components = object.find("components"); components != object.end() && components->is_array()) {
    for (const nlohmann::json& component : *components) {
      if (!component.is_object()) continue;
      const std::string type = component.value("type", "");
      CheckFields(component, file, path, type, errors);
    }
  }
  if (auto sets = object.find("set"); sets != object.end()) CheckFields(*sets, file, path, "set", errors);
  if (auto children = object.find("children"); children != object.end() && children->is_array()) {
    for (const nlohmann::json& child : *children) CheckObject(child, file, path, depth + 1, errors);
  }
}

}  // namespace

bool IsTimeSpanName(std::string_view field) {
  static constexpr std::array<std::string_view, 3> kWhole = {"lifetime", "duration", "time"};
  static constexpr std::array<std::string_view, 5> kEndings = {"Lifetime", "Duration", "Delay", "Seconds",
                                                               "Time"};
  for (std::string_view whole : kWhole) {
    if (field == whole) return true;
  }
  // Case matters: "spawnDelay" matches through "Delay", while "delay" and "runtime" do not.
  for (std::string_view ending : kEndings) {
    if (EndsWith(field, ending)) return true;
  }
  return false;
}

std::vector<ContentError> NegativeTimeSpansInObjects(const nlohmann::json& root, const std::string& file) {
  std::vector<ContentError> errors;
  // find() on a value that is not an object gives end(), so calling it before is_object() is
  // harmless. Without an "objects" list the root itself is checked as one object.
  if (auto objects = root.find("objects"); root.is_object() && objects != root.end() && objects->is_array()) {
    for (const nlohmann::json& object : *objects) CheckObject(object, file, "", 0, errors);
  } else {
    CheckObject(root, file, "", 0, errors);
  }
  return errors;
}

std::vector<ContentError> NegativeTimeSpansInAsset(const nlohmann::json& asset, const std::string& file) {
  std::vector<ContentError> errors;
  CheckFields(asset, file, "", "", errors);
  return errors;
}

}  // namespace engine
