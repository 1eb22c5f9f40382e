/*
 * Translates layer names to numbers and back by scanning one table, so both directions agree.
 * Matching is exact and case-sensitive; an unlisted name gives nullopt, an unlisted number such as
 * 1 an empty view.
 */
#include "engine/core/layers.h"

#include <array>
#include <utility>

namespace engine::layers {
namespace {
constexpr std::array<std::pair<std::string_view, int>, 7> kNames = {{
    {"Default", kDefault},
    {"Ignore Raycast", kIgnoreRaycast},
    {"UI", kUI},
    {"Enemy", kEnemy},
    {"Player", kPlayer},
    {"Bullet", kBullet},
    {"Ragdoll", kRagdoll},
}};
}  // namespace

std::optional<int> FromName(std::string_view name) {
  for (const auto& [n, layer] : kNames) {
    if (n == name) return layer;
  }
  return std::nullopt;
}

std::string_view Name(int layer) {
  for (const auto& [n, l] : kNames) {
    if (l == layer) return n;
  }
  return {};
}

}  // namespace engine::layers
