/*
 * Links the home tabs to their screens and keeps each badge in step with a flag in the progress
 * store. Start reads the remote gun switch once and sets the gun tab's look from it; if the switch
 * is on, it may raise the gun badge and then shows every badge from its stored flag. Opening a tab
 * creates its screen from a template and clears that tab's badge, in the store as well as on
 * screen, though the gun flag is written only while gun_meta is 1.
 */
#include "game/screens/tabs_canvas.h"

#include <cstddef>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"
#include "game/services/max_variables_manager.h"

namespace Torvex {
namespace {

// The top level, from which nothing more can be bought; levels 1 to 6 can still be upgraded.
constexpr int kFullyUpgraded = 7;

// Whether a category at `level` can take its next upgrade with `coins`: below the top level, and
// the cost the armory shows on its upgrade button is paid. A level or cost list out of range (a
// damaged store, a short data asset) means no upgrade.
bool CanUpgrade(const std::shared_ptr<GunCategoryObj>& category, int level, float coins) {
  if (!category || level < 1 || level >= kFullyUpgraded) return false;
  // Levels count from 1 and costs from 0, so level 3 pays upgradeCosts[2]. If that cost is 300,
  // exactly 300 coins are enough.
  const auto index = static_cast<std::size_t>(level - 1);
  return index < category->upgradeCosts.size() && coins >= static_cast<float>(category->upgradeCosts[index]);
}

bool Unlocked(const std::shared_ptr<GunCategoryObj>& category, int highestLevel) {
  // The comparison is strict: a category with unlockLevel 5 counts as unlocked once the highest
  // level is 6, not at 5.
  return category && category->unlockLevel < highestLevel;
}

}  // namespace

// Set in Awake so that other objects can find the bar early; a newer bar replaces an older one
// here.
void TabsCanvas::Awake() { instance = this; }

void TabsCanvas::Start() {
  // Must be read before anything else in Start, because ToggleGunNotification tests the stored
  // value too.
  gun_meta = MaxVariablesManager::GunMeta();
  const bool gunsOn = gun_meta == 1.0f;

  SetShown(gunButtonBlock, !gunsOn);
  if (gunImg) gunImg->sprite = gunsOn ? gunSprite : lockSprite;

  // The pointer appears only while the highest level is exactly 3 and the tutorial flag is still
  // 0. This class reads that flag but does not write it.
  if (SaveManager::HighestLevel() == 3 && SaveManager::GunTutorialDone() == 0 && gunsOn)
    SetShown(gunTutContent, true);

  // With the gun feature off the badges keep the look the template gave them.
  if (!gunsOn) return;
  // Runs before SetNotifications, which shows the badge from the flag written here. A false answer
  // does not clear the flag, so a badge raised earlier stays until the gun tab is opened.
  if (CanShowGunNotification()) ToggleGunNotification(true);
  SetNotifications();
}

bool TabsCanvas::CanShowGunNotification() const {
  const float coins = SaveManager::Coins();
  const int highestLevel = SaveManager::HighestLevel();
  // The pistol is the one category with no unlock test; the two rifles must be unlocked as well as
  // affordable.
  if (CanUpgrade(pistolCategory, SaveManager::PistolLevel(), coins)) return true;
  if (CanUpgrade(sniperRifleCategory, SaveManager::SniperRifleLevel(), coins) &&
      Unlocked(sniperRifleCategory, highestLevel)) {
    return true;
  }
  return CanUpgrade(assaultRifleCategory, SaveManager::AssaultRifleLevel(), coins) &&
         Unlocked(assaultRifleCategory, highestLevel);
}

// Only reads the flags and never writes them, so it can be run again at any time to bring the
// badges back in line with the store.
void TabsCanvas::SetNotifications() {
  SetShown(gunNotification, SaveManager::GunNotification() == 1);
  SetShown(bulletNotification, SaveManager::BulletNotification() == 1);
  SetShown(lookNotification, SaveManager::LookNotification() == 1);
  SetShown(missionNotification, SaveManager::MissionNotification() == 1);
}

void TabsCanvas::ToggleGunNotification(bool state) {
  if (gun_meta != 1.0f) {
    SetShown(gunNotification, false);
    return;
  }
  SaveManager::SetGunNotification(state ? 1 : 0);
  SetShown(gunNotification, state);
}

// Unlike the gun badge, this one and the two below do not look at gun_meta: the flag is written
// and the badge set in every case.
void TabsCanvas::ToggleBulletNotification(bool state) {
  SaveManager::SetBulletNotification(state ? 1 : 0);
  SetShown(bulletNotification, state);
}

void TabsCanvas::ToggleLookNotification(bool state) {
  SaveManager::SetLookNotification(state ? 1 : 0);
  SetShown(lookNotification, state);
}

void TabsCanvas::ToggleMissionNotification(bool state) {
  SaveManager::SetMissionNotification(state ? 1 : 0);
  SetShown(missionNotification, state);
}

void TabsCanvas::Open(const std::shared_ptr<const engine::Template>& screen) {
  // A screen that has not been built yet has no template: the tab opens nothing. A broken one is
  // logged and the tab still clears its badge.
  if (!screen) return;
  // Only content errors are caught here, so a faulty screen template does not stop the caller; any
  // other exception passes through.
  try {
    engine::Instantiate(world(), *screen);
  } catch (const engine::ContentError& e) {
    engine::log::Error("TabsCanvas: cannot open '" + screen->path + "': " + e.what());
  }
}

void TabsCanvas::OpenGunCanvas() {
  Open(gunCanvas);
  // Hides the teaching pointer for this bar only, as no tutorial flag is stored here. This and the
  // badge clearing run even when the tab has no template to open.
  SetShown(gunTutContent, false);
  ToggleGunNotification(false);
}

void TabsCanvas::OpenBulletSkinCanvas() {
  Open(bulletSkinCanvas);
  ToggleBulletNotification(false);
}

void TabsCanvas::OpenGearEquipCanvas() {
  Open(gearEquipCanvas);
  ToggleLookNotification(false);
}

void TabsCanvas::OpenMissionsCanvas() {
  Open(missionsCanvas);
  ToggleMissionNotification(false);
}

// CanShowGunNotification is exposed as a computed property, so each read works the answer out
// again from the saved coins and levels.
void TabsCanvas::Reflect(engine::TypeBuilder<TabsCanvas>& t) {
  t.Field("bulletSkinCanvas", &TabsCanvas::bulletSkinCanvas)
      .Field("gearEquipCanvas", &TabsCanvas::gearEquipCanvas)
      .Field("missionsCanvas", &TabsCanvas::missionsCanvas)
      .Field("gunCanvas", &TabsCanvas::gunCanvas)
      .Field("gunTutContent", &TabsCanvas::gunTutContent)
      .Field("gunButtonBlock", &TabsCanvas::gunButtonBlock)
      .Field("gunSprite", &TabsCanvas::gunSprite)
      .Field("lockSprite", &TabsCanvas::lockSprite)
      .Field("gunImg", &TabsCanvas::gunImg)
      .Field("gunNotification", &TabsCanvas::gunNotification)
      .Field("bulletNotification", &TabsCanvas::bulletNotification)
      .Field("lookNotification", &TabsCanvas::lookNotification)
      .Field("missionNotification", &TabsCanvas::missionNotification)
      .Field("pistolCategory", &TabsCanvas::pistolCategory)
      .Field("sniperRifleCategory", &TabsCanvas::sniperRifleCategory)
      .Field("assaultRifleCategory", &TabsCanvas::assaultRifleCategory)
      .State("gun_meta", &TabsCanvas::gun_meta)
      .Property("CanShowGunNotification", [](const TabsCanvas& c) { return c.CanShowGunNotification(); })
      .Operation("OpenGunCanvas", &TabsCanvas::OpenGunCanvas)
      .Operation("OpenBulletSkinCanvas", &TabsCanvas::OpenBulletSkinCanvas)
      .Operation("OpenGearEquipCanvas", &TabsCanvas::OpenGearEquipCanvas)
      .Operation("OpenMissionsCanvas", &TabsCanvas::OpenMissionsCanvas)
      .Operation("ToggleGunNotification", &TabsCanvas::ToggleGunNotification)
      .Operation("ToggleBulletNotification", &TabsCanvas::ToggleBulletNotification)
      .Operation("ToggleLookNotification", &TabsCanvas::ToggleLookNotification)
      .Operation("ToggleMissionNotification", &TabsCanvas::ToggleMissionNotification)
      .Operation("SetNotifications", &TabsCanvas::SetNotifications);
}

}  // namespace Torvex
