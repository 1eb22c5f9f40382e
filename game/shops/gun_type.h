#pragma once
// The gun numbering every part of the game relies on: IDs 1–7 are pistols, 8–14 sniper rifles, 15–21
// assault rifles; each category has an upgrade level 1–7 and owns its guns at positions 0 … level − 1.
#include <optional>

namespace Torvex {

enum class GunType { Pistol = 0, SniperRifle = 1, AssaultRifle = 2 };

inline constexpr int kGunsPerCategory = 7;
inline constexpr int kTopGunLevel = 7;  // a level above 6 is fully upgraded

// Below 8 pistol, above 14 assault rifle, otherwise sniper rifle.
constexpr GunType GunTypeOfId(int id) {
  if (id < 8) return GunType::Pistol;
  if (id > 14) return GunType::AssaultRifle;
  return GunType::SniperRifle;
}
// The position in its category, 0–6.
constexpr int GunPosition(int id) { return (id - 1) % kGunsPerCategory; }
// The ID of position p in category c.
constexpr int GunId(GunType type, int position) {
  return position + 1 + kGunsPerCategory * static_cast<int>(type);
}

// The stored upgrade level of a category, and its setter.
int GunLevel(GunType type);
void SetGunLevel(GunType type, int level);

}  // namespace Torvex
