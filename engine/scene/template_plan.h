#pragma once
// What building one instance of a template does, written down while its first instance is built from
// the JSON and done again for every later one: the objects created (names, places in the hierarchy,
// tags, layers, active flags, poses, in the same order), the components added, and for each
// component the fields its JSON binds — found by name once — with the references they resolved (an
// object of the instance by its place in it, a cached resource by its address). A later instance
// makes the same calls with the same values, without reading names, paths or resource keys again,
// so it is what building it from the JSON gives: the same objects, components, fields and resources,
// references inside it pointing at its own objects.
//
// A template whose first build had an error, or whose fields refer outside the instance (to the
// scene's objects), gets no plan: it is built from its JSON every time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace engine {

struct Template;

struct TemplatePlan {
  enum class Step : std::uint8_t {
    Create,
    SetActive,
    SetTag,
    SetLayer,
    SetPosition,
    SetRotation,
    SetScale,
    SetName,
    AddComponent
  };
  // One call on an object of the instance (by its place in creation order). Create's parent is
  // another object of the instance, or kOutside: the parent the instance is built under.
  struct Action {
    Step step = Step::Create;
    std::int32_t object = 0;
    std::int32_t parent = kOutside;
    bool flag = false;
    int layer = 0;
    Vec3 vector{};
    Quat rotation{};
    std::string text;
    const TypeInfo* type = nullptr;
  };
  // What a reference resolved to while a field was bound, in the order the field asked.
  struct Resolved {
    // An object of the instance; kOutside for a resource; kAgain for an object the scene placed
    // below the instance, looked for again by its path from the object `from` of the copy.
    std::int32_t object = kOutside;
    std::int32_t from = kOutside;
    std::shared_ptr<void> resource;  // a cached resource; null: its loader builds it each time
  };
  // The fields of one component of the instance (by its place in the order components were added).
  struct Bind {
    std::int32_t component = 0;
    const TypeInfo* type = nullptr;
    const nlohmann::json* values = nullptr;
    bool isSet = false;  // a placement's "set" of fields for a component
    bool fieldsFound = false;
    std::vector<FieldBinding> fields;  // found by name when a copy first binds them
    // What its "enabled" does, found with the fields.
    enum Enabling : std::uint8_t { kLeavesEnabled, kEnables, kDisables };
    Enabling setsEnabled = kLeavesEnabled;
    std::vector<Resolved> resolved;
  };

  static constexpr std::int32_t kOutside = -1;
  static constexpr std::int32_t kAgain = -2;

  std::vector<Action> actions;
  std::vector<Bind> binds;
  std::int32_t objects = 0;
  std::int32_t components = 0;
  int depth = 0;                                      // the deepest object below the root
  std::size_t nesting = 0;                            // templates placed inside each other below the root
  std::vector<const Template*> placed;                // templates placed inside it
  std::vector<std::shared_ptr<const Template>> held;  // and kept loaded with it
  bool usable = true;                                 // false: built from its JSON every time

  // Known once the plan is kept, after its first copy bound every field (ContentBuilder::KeepPlans):
  // each object's components and children, so that a copy makes room for them at once, and whether
  // a copy's own fields can be bound as soon as it is made — none of its references looks for an
  // object that the scene places below the copy, made after it.
  bool complete = false;
  bool bindsAtOnce = false;
  std::vector<std::uint32_t> componentsOf;
  std::vector<std::uint32_t> childrenOf;
};

}  // namespace engine
