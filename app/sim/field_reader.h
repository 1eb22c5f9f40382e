#pragma once
// Reads what `inspect` and `expect` name: a field of the first live component of a type
// ("LevelManager.currentEnemies"), of a component on an object path ("Canvas/Coins.text"), an
// object's `position`, `rotation` or `active`, or a static ("SaveManager.HighestLevel").
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app::sim {

class InspectError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `target` is a type name, a static's owner or an object path.
nlohmann::json ReadField(engine::World& world, const std::string& target, const std::string& field);
// "Target.field", split at the last dot.
nlohmann::json ReadQualified(engine::World& world, const std::string& qualified);
// Every named field (all declared fields and the object's pose when `fields` is empty).
nlohmann::json ReadFields(engine::World& world, const std::string& target,
                          const std::vector<std::string>& fields);
// The object path of what `target` names, for the trace.
std::string DescribeTarget(engine::World& world, const std::string& target);

// Numbers match within 1e-4 (relative for large values); lists and objects element by element.
bool ValuesMatch(const nlohmann::json& actual, const nlohmann::json& expected);

}  // namespace app::sim
