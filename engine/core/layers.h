#pragma once
// Named collision layers. Content names them; physics and cameras filter by their numbers.
#include <optional>
#include <string_view>

namespace engine::layers {

inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUI = 5;
inline constexpr int kEnemy = 8;
inline constexpr int kPlayer = 9;
inline constexpr int kBullet = 10;
inline constexpr int kRagdoll = 11;

std::optional<int> FromName(std::string_view name);
std::string_view Name(int layer);  // "" for an unnamed layer

}  // namespace engine::layers
