/*
 * Turns controller JSON into a checked AnimatorController and answers lookups on its parameters
 * and states. Loading reads the file and hands over to parsing, which binds the fields through
 * reflection, then checks the rules that span several fields, and last fills in a missing name.
 * Binding must come before validation, because clips and the default state are checked against the
 * parameters and states already read.
 */
#include "engine/media/animator_controller.h"

#include <algorithm>

#include "engine/core/content_error.h"
#include "engine/media/media_files.h"

namespace engine {

// The pointer leads into `items`, so it holds only until the list grows or is replaced.
AnimatorParameter* AnimatorParameterSet::Find(std::string_view name) {
  for (AnimatorParameter& p : items) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const AnimatorParameter* AnimatorParameterSet::Find(std::string_view name) const {
  // The cast only lets both overloads share one search; the other overload changes nothing itself.
  return const_cast<AnimatorParameterSet*>(this)->Find(name);
}

void FieldCodec<AnimatorParameterSet>::Bind(AnimatorParameterSet& v, const nlohmann::json& j, BindContext&) {
  if (!j.is_object()) detail::ThrowType("an object {\"name\": default, ...}", j);
  AnimatorParameterSet out;
  for (auto it = j.begin(); it != j.end(); ++it) {
    AnimatorParameter p;
    p.name = it.key();
    const nlohmann::json& value = it.value();
    // The JSON value decides the type: 0 declares a float, false a bool, and "trigger" a trigger
    // that starts unset. The number 0 and false are therefore not interchangeable.
    if (value.is_boolean()) {
      p.type = AnimatorParameterType::Bool;
      p.boolValue = value.get<bool>();
    } else if (value.is_number()) {
      p.type = AnimatorParameterType::Float;
      p.floatValue = value.get<float>();
    } else if (value == "trigger") {
      p.type = AnimatorParameterType::Trigger;
    } else {
      // Null, arrays, objects and any other string end up here.
      throw ContentError("", "", p.name,
                         "expected a number (float), true/false (bool) or \"trigger\", got " + value.dump());
    }
    out.items.push_back(std::move(p));
  }
  // Replaces the whole set only once each entry has been read, so an error leaves `v` unchanged.
  v = std::move(out);
}

// Shows current values, not declarations: a trigger appears as true or false, and Bind would read
// that back as a bool.
nlohmann::json FieldCodec<AnimatorParameterSet>::Inspect(const AnimatorParameterSet& v) {
  nlohmann::json out = nlohmann::json::object();
  for (const AnimatorParameter& p : v.items) {
    if (p.type == AnimatorParameterType::Float) {
      out[p.name] = p.floatValue;
    } else {
      out[p.name] = p.boolValue;
    }
  }
  return out;
}

const std::string& AnimatorController::entryState() const {
  // Static so that the returned reference outlives the call; the other returns refer to strings
  // inside the controller.
  static const std::string kNone;
  if (!defaultState.empty()) return defaultState;
  return states.empty() ? kNone : states.front();
}

bool AnimatorController::HasState(std::string_view state) const {
  return std::find(states.begin(), states.end(), state) != states.end();
}

namespace {

void ValidateAnimatorController(const AnimatorController& c, const std::string& label) {
  for (std::size_t i = 0; i < c.states.size(); ++i) {
    if (c.states[i].empty())
      throw ContentError(label, "", "states", "item " + std::to_string(i) + ": a state needs a name");
    // Searches only the items before i, so a state does not match itself. In ["Idle", "Walk",
    // "Idle"] the check at i = 2 finds index 0 and throws.
    if (std::find(c.states.begin(), c.states.begin() + static_cast<std::ptrdiff_t>(i), c.states[i]) !=
        c.states.begin() + static_cast<std::ptrdiff_t>(i)) {
      throw ContentError(label, "", "states", "state '" + c.states[i] + "' is listed twice");
    }
  }
  for (const AnimationClip& clip : c.clips.items) {
    // The animator starts a clip when GetBool is true for its name. A float never reads as true
    // and an undeclared name reads as false until code sets it, so such clips are refused at load;
    // triggers are refused too.
    const AnimatorParameter* p = c.parameters.Find(clip.parameter);
    if (p == nullptr || p->type != AnimatorParameterType::Bool) {
      throw ContentError(label, "", "clips." + clip.parameter,
                         "a clip is played by a bool parameter of the same name; declare \"" +
                             clip.parameter + "\": false in \"parameters\"");
    }
  }
  // An empty default is fine and means the first state. A named default must be listed, even when
  // `states` is empty.
  if (!c.defaultState.empty() && !c.HasState(c.defaultState)) {
    throw ContentError(label, "", "defaultState",
                       "'" + c.defaultState + "' is not one of the controller's states");
  }
}

}  // namespace

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& t) {
  // These strings are the keys used in controller JSON; parameters and clips are read by their own
  // FieldCodec.
  t.Field("name", &AnimatorController::name)
      .Field("parameters", &AnimatorController::parameters)
      .Field("states", &AnimatorController::states)
      .Field("defaultState", &AnimatorController::defaultState)
      .Field("clips", &AnimatorController::clips);
}

std::shared_ptr<AnimatorController> ParseAnimatorController(const nlohmann::json& json,
                                                            const std::string& label,
                                                            const std::string& name) {
  if (!json.is_object()) throw ContentError(label, "", "", "expected an animation controller object");
  // The type key is optional, but when present it must match, so another kind of asset is refused
  // before its fields are bound.
  if (auto type = json.find("type"); type != json.end() && *type != "AnimatorController") {
    throw ContentError(label, "", "type", "expected \"AnimatorController\", got " + type->dump());
  }
  const TypeInfo& info = TypeRegistry::Get().RegisterRecord<AnimatorController>("AnimatorController");
  auto controller = std::make_shared<AnimatorController>();
  NullBindContext context;
  try {
    info.Bind(controller.get(), json, context, {"type"});
  } catch (const ContentError& e) {
    // The codecs throw with an empty file name because they do not know it; the label is supplied
    // here.
    throw e.At(label, "", "");
  }
  ValidateAnimatorController(*controller, label);
  // A name in the content wins over the caller's.
  if (controller->name.empty()) controller->name = name;
  return controller;
}

std::shared_ptr<AnimatorController> LoadAnimatorController(const std::filesystem::path& file,
                                                           std::string name) {
  // The name doubles as the error label: "animation/enemy.json" without a name becomes
  // "enemy.json".
  if (name.empty()) name = file.filename().string();
  return ParseAnimatorController(media_detail::ReadJsonFile(file, name, "animation controller"), name, name);
}

}  // namespace engine
