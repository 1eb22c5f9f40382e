#pragma once
// dynamic_cast<T*> for components, answered once per component type: lookups by type
// (GetComponent<T>, GetComponentsInChildren<T>, World::Find<T>) ask it of every component they pass,
// and a failed dynamic_cast walks the whole class chain, comparing type names. A component of a
// registered type is a T, or not, at the same offset whatever the object, so the answer is kept by
// its TypeInfo; components of unregistered types are cast each time.
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace engine {

template <typename T>
T* ComponentCast(Component* component) {
  if (component == nullptr) return nullptr;
  const TypeInfo* type = component->type();
  if (type == nullptr) return dynamic_cast<T*>(component);
  constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
  // One list per thread: worlds may run on several (tests, tools).
  thread_local std::vector<std::pair<const TypeInfo*, std::ptrdiff_t>> known;
  char* base = reinterpret_cast<char*>(component);
  for (const auto& [knownType, offset] : known) {
    if (knownType == type) return offset == kNotA ? nullptr : reinterpret_cast<T*>(base + offset);
  }
  T* cast = dynamic_cast<T*>(component);
  known.emplace_back(type, cast == nullptr ? kNotA : reinterpret_cast<char*>(cast) - base);
  return cast;
}

}  // namespace engine
