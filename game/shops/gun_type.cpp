/*
 * Maps each gun category to its own saved level in SaveManager, for reading and for writing.
 */
#include "game/shops/gun_type.h"

#include "game/progress/save_manager.h"

namespace Torvex {

int GunLevel(GunType type) {
  switch (type) {
    case GunType::Pistol:
      return SaveManager::PistolLevel();
    case GunType::SniperRifle:
      return SaveManager::SniperRifleLevel();
    case GunType::AssaultRifle:
      return SaveManager::AssaultRifleLevel();
  }
  // Reached only by a value outside the enum, which reads as level 1; SetGunLevel stores nothing
  // for such a value.
  return 1;
}

void SetGunLevel(GunType type, int level) {
  switch (type) {
    case GunType::Pistol:
      SaveManager::SetPistolLevel(level);
      break;
    case GunType::SniperRifle:
      SaveManager::SetSniperRifleLevel(level);
      break;
    case GunType::AssaultRifle:
      SaveManager::SetAssaultRifleLevel(level);
      break;
  }
}

}  // namespace Torvex
