/*
 * Binds calls written in content to an object and an operation name, and runs them when an event
 * fires. Bind rejects what can be known to be wrong while loading; the component is looked up anew
 * at each run, because the target's components may differ by then. Trouble at that point is
 * logged, and the remaining calls go on.
 */
#include "engine/ui/ui_call.h"

#include <string>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace engine {
namespace {

bool AnyTypeHasOperation(std::string_view name) {
  // Every button's call is checked as a level builds: the names of all types' operations are
  // gathered once, and again only after more types were registered.
  static std::size_t gatheredTypes = 0;
  static std::unordered_set<std::string> names;
  const TypeRegistry& registry = TypeRegistry::Get();
  // The count is the only sign of change, so a type's operations must be complete before the first
  // check that follows its registration.
  if (registry.size() != gatheredTypes) {
    names.clear();
    for (const TypeInfo* type : registry.All()) {
      for (const OperationInfo& op : type->operations()) names.insert(op.name);
    }
    gatheredTypes = registry.size();
  }
  return names.count(std::string(name)) > 0;
}

std::string Describe(const UiCall& c) {
  GameObject* target = c.target.Get();
  return "'" + c.call + "' on '" + (target ? target->Path() : std::string("<removed>")) + "'";
}

// Returns the first component, in the object's order, that has the operation; an empty component
// name lets every component be considered.
Component* ComponentWith(GameObject& object, const UiCall& c) {
  for (const auto& component : object.components()) {
    if (!c.component.empty() && !detail::ComponentIsNamed(*component, c.component)) continue;
    if (HasOperation(*component, c.call)) return component.get();
  }
  return nullptr;
}

void RunOne(const UiCall& c, const nlohmann::json* value) {
  GameObject* target = c.target.Get();
  if (target == nullptr) {
    log::Warning("UI call " + Describe(c) + " skipped: its target is gone");
    return;
  }
  // The call's own argument wins over the event's value. A slider event at 0.5 passes 0.5 to a
  // call without one, and a written null counts as none.
  const nlohmann::json& arg = !c.arg.is_null() || value == nullptr ? c.arg : *value;
  Component* component = ComponentWith(*target, c);
  if (component == nullptr) {
    // SetActive belongs to the object, not to a component, so it is tried only after no component
    // offers that name, and only with a true or false argument.
    if (c.call == "SetActive" && c.component.empty() && arg.is_boolean()) {
      target->SetActive(arg.get<bool>());
      return;
    }
    log::Warning("UI call " + Describe(c) + " skipped: no component there has that operation");
    return;
  }
  try {
    InvokeOperation(*component, c.call, arg);
  } catch (const ContentError& e) {
    log::Error("UI call " + Describe(c) + " failed: " + e.message());
  }
}

}  // namespace

// The size is read on every pass, so calls added meanwhile run too and emptying the list ends the
// loop. The list itself must stay alive throughout.
void RunUiCalls(const std::vector<UiCall>& calls, const nlohmann::json* value) {
  // By index, on a copy of each call: an operation may change the list it was called from.
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const UiCall call = calls[i];
    RunOne(call, value);
  }
}

// Errors name the call's key in their message: a list item's error keeps only its message.
void FieldCodec<UiCall>::Bind(UiCall& v, const nlohmann::json& j, BindContext& context) {
  if (!j.is_object()) detail::ThrowType("{\"target\": {\"ref\": ...}, \"call\": \"Operation\"}", j);
  // Checked first so that a misspelt "args" is reported and not silently ignored.
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() != "target" && it.key() != "call" && it.key() != "arg") {
      throw ContentError("unknown key \"" + it.key() + "\" (a call has target, call and arg)");
    }
  }
  // Filled aside and moved into place at the end, so an error leaves the old value of v untouched.
  UiCall out;
  const auto call = j.find("call");
  if (call == j.end()) throw ContentError("its \"call\" is missing (the operation to run)");
  if (!call->is_string() || call->get<std::string>().empty()) {
    throw ContentError("\"call\": expected an operation name, got " + call->dump());
  }
  out.call = call->get<std::string>();
  // Without a component name this is the only check on the operation: some type must have it,
  // though perhaps none on this target, which RunOne then reports.
  if (!AnyTypeHasOperation(out.call) && out.call != "SetActive") {
    throw ContentError("\"call\": no component type has an operation '" + out.call + "'");
  }
  const auto target = j.find("target");
  if (target == j.end() || target->is_null())
    throw ContentError("its \"target\" is missing (the object to call)");
  try {
    out.target = context.ResolveObject(*target);
  } catch (const ContentError& e) {
    throw ContentError("\"target\": " + e.message());
  }
  if (!out.target) throw ContentError("\"target\": the reference does not name an object");
  // A named component allows a stricter check, that this very type has the operation. SetActive
  // gets no exception here, as RunOne gives it to the object only when no component is named.
  if (target->is_object() && target->contains("component")) {
    const nlohmann::json& name = (*target)["component"];
    if (!name.is_string())
      throw ContentError("\"target\": expected a component type name, got " + name.dump());
    const TypeInfo* type = TypeRegistry::Get().Find(name.get<std::string>());
    if (type == nullptr || !type->isComponent()) {
      throw ContentError("\"target\": unknown component type '" + name.get<std::string>() + "'");
    }
    if (type->FindOperation(out.call) == nullptr) {
      throw ContentError("\"call\": " + name.get<std::string>() + " has no operation '" + out.call + "'");
    }
    out.component = name.get<std::string>();
  }
  // Kept as written; whether it suits the operation is not checked here.
  if (const auto arg = j.find("arg"); arg != j.end()) out.arg = *arg;
  v = std::move(out);
}

// For reading only: the target becomes a path, or null once it is gone, and the component stands
// beside it as a key that Bind would refuse.
nlohmann::json FieldCodec<UiCall>::Inspect(const UiCall& v) {
  GameObject* target = v.target.Get();
  nlohmann::json out = {{"target", target ? nlohmann::json(target->Path()) : nlohmann::json(nullptr)},
                        {"call", v.call}};
  if (!v.component.empty()) out["component"] = v.component;
  if (!v.arg.is_null()) out["arg"] = v.arg;
  return out;
}

}  // namespace engine
