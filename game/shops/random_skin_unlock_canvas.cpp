/*
 * Picks one bullet skin, previews it, and stores it only if the reward is granted.
 * ShowRandomBullet works on a copy of the ownership list with the pick already marked, and Grant
 * later writes that copy back and equips the pick. Both methods share tempBullets and
 * unlockedBulletID, so the pick has to be made before Grant runs.
 */
#include "game/shops/random_skin_unlock_canvas.h"

#include <cstddef>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/missions/mission_manager.h"
#include "game/progress/save_manager.h"
#include "game/screens/win_canvas.h"
#include "game/shops/item_claims.h"
#include "game/shops/screen_helpers.h"
#include "game/shops/skin_identifier.h"

namespace Torvex {
namespace {

using shop_screens::SetShown;
using shop_screens::SetText;

constexpr std::size_t kFirstLateIndex = 5;  // bullet IDs 6 and up are offered first

}  // namespace

void RandomSkinUnlockCanvas::Start() {
  ShowRandomBullet();
  VideoClaimScreen::Start();
}

void RandomSkinUnlockCanvas::ShowRandomBullet() {
  // A copy, so a declined offer leaves the stored list as it was.
  tempBullets = SaveManager::Bullets();
  std::vector<std::size_t> locked;
  std::vector<std::size_t> late;
  for (std::size_t i = 0; i < tempBullets.size(); ++i) {
    if (tempBullets[i] != 0) continue;
    // For the list 1,0,1,0,0,0,1,0 the locked indexes are 1, 3, 4, 5 and 7 and the late ones 5 and
    // 7, so the pick is bullet 6 or 8.
    locked.push_back(i);
    if (i >= kFirstLateIndex) late.push_back(i);
  }
  const int highestLevel = SaveManager::HighestLevel();
  std::size_t index = 0;
  if (highestLevel == 5) {
    index = 7;
  } else if (highestLevel == 15) {
    index = 17;
  } else {
    // The early skins come up only when no later one is locked.
    const std::vector<std::size_t>& pool = late.empty() ? locked : late;
    // The win screen opens this only while a skin is locked; with none the first skin is shown.
    if (!pool.empty())
      index = pool[static_cast<std::size_t>(engine::random::Range(0, static_cast<int>(pool.size())))];
  }
  // The check keeps a fixed pick from writing past a shorter list. Indexes count from 0 and IDs
  // from 1, so index 17 is bullet 18.
  if (index < tempBullets.size()) tempBullets[index] = 1;
  unlockedBulletID = static_cast<int>(index) + 1;

  // No type is passed, so the variants are matched by ID alone.
  if (engine::GameObject* parent = bulletSkinParent.Get()) ShowMatchingVariant(*parent, unlockedBulletID);
  if (const ShopListItemObj* item = PickedItem()) {
    SetText(bulletNameDisplay, item->listItemName);
    SetText(perkDisplay, item->hasPerk ? item->perk : "");
  }
}

// Returns the first record with the picked ID, skipping empty entries. On null, ShowRandomBullet
// leaves both texts untouched and Grant logs an empty name.
const ShopListItemObj* RandomSkinUnlockCanvas::PickedItem() const {
  for (const auto& item : bulletSkinObjs) {
    if (item && item->id == unlockedBulletID) return item.get();
  }
  return nullptr;
}

void RandomSkinUnlockCanvas::Grant() {
  if (MissionManager* missions = MissionManager::instance.Get())
    missions->TryLogMissionEvent(MissionObj::MissionType::UnlockBulletRV);
  // Writes back the whole list read at opening, so nothing else may change the stored bullets
  // while this screen is open.
  SaveManager::SetBullets(tempBullets);
  SaveManager::SetCurrentBulletID(unlockedBulletID);
  const ShopListItemObj* item = PickedItem();
  LogSkinClaimed(item != nullptr ? item->listItemName : "", ItemClaim{"rv"});
}

void RandomSkinUnlockCanvas::LoadNextLevel() {
  if (WinCanvas* win = WinCanvas::instance.Get()) win->PlayNextLevel();
}

void RandomSkinUnlockCanvas::Reflect(engine::TypeBuilder<RandomSkinUnlockCanvas>& t) {
  t.Field("bulletSkinObjs", &RandomSkinUnlockCanvas::bulletSkinObjs)
      .Field("bulletSkinParent", &RandomSkinUnlockCanvas::bulletSkinParent)
      .Field("bulletNameDisplay", &RandomSkinUnlockCanvas::bulletNameDisplay)
      .Field("perkDisplay", &RandomSkinUnlockCanvas::perkDisplay)
      .State("tempBullets", &RandomSkinUnlockCanvas::tempBullets)
      .State("unlockedBulletID", &RandomSkinUnlockCanvas::unlockedBulletID)
      .Operation("ShowRandomBullet", &RandomSkinUnlockCanvas::ShowRandomBullet)
      .Operation("LoadNextLevel", &RandomSkinUnlockCanvas::LoadNextLevel);
}

}  // namespace Torvex
