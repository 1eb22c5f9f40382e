#pragma once
// dynamic_cast<T*> for components, answered once per component type: lookups by type
// (GetComponent<T>, GetComponentsInChildren<T>, World::Find<T>) ask it of every component they pass,
// and a failed dynamic_cast walks the whole class chain, comparing type names. A component of a
// registered type is a T, or not, at the same offset whatever the object, so the answer is kept in a
// table by its type's index; components of unregistered types are cast each time.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/component.h"

namespace engine {

// The same for a component whose type index is at hand (its object keeps them beside its
// components): a component of a type that is no T is not read at all.
template <typename T>
T* ComponentCast(Component* component, std::uint32_t index) {
  if (component == nullptr) return nullptr;
  if (index == Component::kNoTypeIndex) return dynamic_cast<T*>(component);
  constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
  constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::max();
  // One table per thread: worlds may run on several (tests, tools).
  thread_local std::vector<std::ptrdiff_t> known;
  char* base = reinterpret_cast<char*>(component);
  if (index < known.size() && known[index] != kUnknown) {
    return known[index] == kNotA ? nullptr : reinterpret_cast<T*>(base + known[index]);
  }
  T* cast = dynamic_cast<T*>(component);
  if (index >= known.size()) known.resize(index + 1, kUnknown);
  known[index] = cast == nullptr ? kNotA : reinterpret_cast<char*>(cast) - base;
  return cast;
}

template <typename T>
T* ComponentCast(Component* component) {
  return component == nullptr ? nullptr : ComponentCast<T>(component, component->typeIndex());
}

}  // namespace engine
