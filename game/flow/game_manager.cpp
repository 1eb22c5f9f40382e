/*
 * Keeps the app-wide object across scene loads and passes developer commands on to SaveManager,
 * which holds the progress. The instance and the title flag are static, so other classes reach
 * them without a reference to the object. Waking raises the flag; LevelManager::StartCo lowers it
 * when it creates the title.
 */
#include "game/flow/game_manager.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

// Works on its own copy of the list and keeps its length, so an empty list stays empty and
// unlocking adds no entries.
std::vector<int> AllOwned(std::vector<int> entries) {
  for (int& entry : entries) entry = 1;
  return entries;
}

}  // namespace

void GameManager::Awake() {
  // Set even by a second copy that is about to go: loading its scene again shows the title again.
  firstOpen = true;
  if (instance && instance.Get() != this) {
    world().Destroy(gameObject());
  } else {
    instance = this;
  }
  world().KeepAcrossLoads(gameObject());
}

void GameManager::ResetAll() { SaveManager::ResetAll(); }
void GameManager::ResetLevels() { SaveManager::ResetLevel(); }
void GameManager::ResetCoins() { SaveManager::ResetCoins(); }

// Ownership and levels are reset by separate calls, so both are needed to put the guns back fully.
void GameManager::ResetGuns() {
  SaveManager::ResetGuns();
  SaveManager::ResetGunLevels();
}

void GameManager::ResetMission() { SaveManager::ResetAllMissions(); }

void GameManager::UnlockAllSkins() {
  // Read all five first, then write them back in this order.
  auto bullets = AllOwned(SaveManager::Bullets());
  auto hats = AllOwned(SaveManager::Hats());
  auto glasses = AllOwned(SaveManager::Glasses());
  auto tops = AllOwned(SaveManager::Tops());
  auto bottoms = AllOwned(SaveManager::Bottoms());
  SaveManager::SetBullets(bullets);
  SaveManager::SetHats(hats);
  SaveManager::SetGlasses(glasses);
  SaveManager::SetTops(tops);
  SaveManager::SetBottoms(bottoms);
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
  t.Operation("ResetAll", &GameManager::ResetAll)
      .Operation("ResetLevels", &GameManager::ResetLevels)
      .Operation("ResetCoins", &GameManager::ResetCoins)
      .Operation("ResetGuns", &GameManager::ResetGuns)
      .Operation("ResetMission", &GameManager::ResetMission)
      .Operation("UnlockAllSkins", &GameManager::UnlockAllSkins);
}

}  // namespace Torvex
