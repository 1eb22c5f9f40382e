#pragma once
// An animation controller asset: the parameters an animator offers (with their types and starting
// values), the names of its states, and pose clips that move the animator's object while a bool
// parameter is on (animation_clip.h). No transitions: the game drives parameters and reads them back.
//
//   {"name": "Enemy",
//    "parameters": {"MoveSpeed": 0, "Dead": false, "Shoot": "trigger"},
//    "states": ["Idle", "Walk", "Run"],
//    "defaultState": "Idle",
//    "clips": {"Dead": [{"time": 0.5, "position": [0, 0.2, 0], "rotation": [90, 0, 0]}]}}
//
// A number declares a float parameter, true/false a bool, "trigger" a trigger. The first state is
// the default unless "defaultState" names another. Content refers to a controller file as
// {"controller": "animation/enemy.json"}, or to a data asset holding one as
// {"asset": "data/animation/enemy"} (with "type": "AnimatorController").
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_codec.h"
#include "engine/core/reflect.h"
#include "engine/media/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Float = 1, Bool = 4, Trigger = 9 };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float floatValue = 0;
  bool boolValue = false;  // bools and triggers
};

// A list of parameters that reads from and shows as {"name": value, ...}.
struct AnimatorParameterSet {
  std::vector<AnimatorParameter> items;

  AnimatorParameter* Find(std::string_view name);
  const AnimatorParameter* Find(std::string_view name) const;
};

template <>
struct FieldCodec<AnimatorParameterSet> {
  static void Bind(AnimatorParameterSet& v, const nlohmann::json& j, BindContext& context);
  static nlohmann::json Inspect(const AnimatorParameterSet& v);
};

struct AnimatorController {
  static constexpr std::string_view kResourceKind = "controller";

  std::string name;
  AnimatorParameterSet parameters;
  std::vector<std::string> states;
  std::string defaultState;  // empty: the first state
  AnimationClipSet clips;    // each named after a declared bool parameter

  const std::string& ResourceName() const { return name; }
  // The state an animator enters with this controller ("" when it declares none).
  const std::string& entryState() const;
  bool HasState(std::string_view state) const;

  static void Reflect(TypeBuilder<AnimatorController>& t);
};

// A controller from its JSON (a "type" key, if present, must be "AnimatorController"). Errors are
// ContentErrors naming `label` as the file. `name` fills in a missing "name".
std::shared_ptr<AnimatorController> ParseAnimatorController(const nlohmann::json& json,
                                                            const std::string& label,
                                                            const std::string& name);
// Reads a controller file.
std::shared_ptr<AnimatorController> LoadAnimatorController(const std::filesystem::path& file,
                                                           std::string name = {});

}  // namespace engine
