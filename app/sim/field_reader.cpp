/*
 * Turns a target and a field name into a JSON value. Resolve maps the target to a live component
 * or an object, ComponentField and ObjectField try to read from it, and their `found` flag tells
 * the callers whether to look further. What can't be resolved or read ends in an InspectError.
 * ValuesMatch stands apart: it compares two such values with some tolerance.
 */
#include "app/sim/field_reader.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace app::sim {
namespace {

using engine::Component;
using engine::GameObject;
using engine::TypeInfo;
using engine::TypeRegistry;

// The first component of that type (or a subtype) in creation order, active or not.
Component* FirstOfType(engine::World& world, const TypeInfo& type) {
  for (Component* c : world.FindAll<Component>(/*includeInactive=*/true)) {
    if (c->type() && c->type()->IsA(type) && !c->destroyPending()) return c;
  }
  return nullptr;
}

// `found` is needed because null alone could not tell an unknown field from a value.
nlohmann::json ObjectField(const GameObject& object, const std::string& field, bool& found) {
  found = true;
  if (field == "position") {
    auto p = object.transform().position();
    return {p.x, p.y, p.z};
  }
  if (field == "rotation") {
    auto e = object.transform().eulerAngles();
    return {e.x, e.y, e.z};
  }
  if (field == "active") return object.activeSelf();
  if (field == "activeInHierarchy") return object.activeInHierarchy();
  if (field == "name") return object.name();
  found = false;
  return nullptr;
}

nlohmann::json ComponentField(const Component& c, const std::string& field, bool& found) {
  found = c.type() && c.type()->FindField(field);
  return found ? engine::InspectComponent(c, field) : nlohmann::json();
}

// `object` is set for both kinds of target, since Resolve throws rather than return it null;
// `component` stays null when the target was an object path.
struct Resolved {
  Component* component = nullptr;  // a type target
  GameObject* object = nullptr;
};

// A component type's name wins over an object path: with no live component of that type it throws,
// even if an object bears the same name. Other types fall through to the object search.
Resolved Resolve(engine::World& world, const std::string& target) {
  if (const TypeInfo* type = TypeRegistry::Get().Find(target); type && type->isComponent()) {
    Component* c = FirstOfType(world, *type);
    if (!c) throw InspectError("no live " + target + " in the scene");
    return {c, &c->gameObject()};
  }
  if (GameObject* o = world.FindObject(target, /*includeInactive=*/true)) return {nullptr, o};
  throw InspectError("'" + target + "' is neither a component type nor an object path");
}

}  // namespace

// A static is tried first and needs no live object. Component fields come before the object's own,
// so a component's `name` hides the object's. A type target reads only that component, while an
// object path takes the first component that declares the field.
nlohmann::json ReadField(engine::World& world, const std::string& target, const std::string& field) {
  if (const auto* s = TypeRegistry::Get().FindStatic(target, field)) return s->read();
  const Resolved r = Resolve(world, target);
  bool found = false;
  if (r.component) {
    nlohmann::json v = ComponentField(*r.component, field, found);
    if (found) return v;
  } else {
    for (const auto& c : r.object->components()) {
      nlohmann::json v = ComponentField(*c, field, found);
      if (found) return v;
    }
  }
  nlohmann::json v = ObjectField(*r.object, field, found);
  if (found) return v;
  throw InspectError("'" + target + "' has no field '" + field + "'");
}

nlohmann::json ReadQualified(engine::World& world, const std::string& qualified) {
  const std::size_t dot = qualified.rfind('.');
  // A dot at either end would leave an empty target or field. "A.b.c" splits into "A.b" and "c".
  if (dot == std::string::npos || dot == 0 || dot + 1 == qualified.size()) {
    throw InspectError("'" + qualified + "' must be Target.field");
  }
  return ReadField(world, qualified.substr(0, dot), qualified.substr(dot + 1));
}

nlohmann::json ReadFields(engine::World& world, const std::string& target,
                          const std::vector<std::string>& fields) {
  nlohmann::json values = nlohmann::json::object();
  if (!fields.empty()) {
    // One unknown field throws and the values already gathered are lost.
    for (const auto& f : fields) values[f] = ReadField(world, target, f);
    return values;
  }
  const Resolved r = Resolve(world, target);
  auto addAll = [&](const Component& c) {
    if (!c.type()) return;
    for (const auto* f : c.type()->AllFields()) {
      // The first component to declare a name keeps it, in the same order ReadField searches.
      if (!values.contains(f->name)) values[f->name] = engine::InspectComponent(c, f->name);
    }
  };
  if (r.component) {
    addAll(*r.component);
  } else {
    for (const auto& c : r.object->components()) addAll(*c);
  }
  for (const char* f : {"position", "rotation", "active"}) {
    bool found = false;
    values[f] = ObjectField(*r.object, f, found);
  }
  return values;
}

std::string DescribeTarget(engine::World& world, const std::string& target) {
  try {
    return Resolve(world, target).object->Path();
  } catch (const InspectError&) {
    return target;
  }
}

bool ValuesMatch(const nlohmann::json& actual, const nlohmann::json& expected) {
  if (expected.is_number() && actual.is_number()) {
    const double a = actual.get<double>(), e = expected.get<double>();
    // The tolerance never drops below 1e-4: expecting 0.5 allows 0.0001, expecting 20000 allows 2.
    return std::fabs(a - e) <= 1e-4 * std::max(1.0, std::fabs(e));
  }
  // An expected true matches only the integer 1, and false only 0. The reverse, an expected 1
  // against an actual true, gets no such conversion.
  if (expected.is_boolean() && actual.is_number_integer())
    return actual.get<int>() == (expected.get<bool>() ? 1 : 0);
  if (expected.is_array() && actual.is_array()) {
    if (expected.size() != actual.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (!ValuesMatch(actual[i], expected[i])) return false;
    }
    return true;
  }
  if (expected.is_object() && actual.is_object()) {
    // Only the expected keys are compared, so extra keys in `actual` are ignored, whereas lists
    // must have equal length.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
      if (!actual.contains(it.key()) || !ValuesMatch(actual[it.key()], it.value())) return false;
    }
    return true;
  }
  return actual == expected;
}

}  // namespace app::sim
