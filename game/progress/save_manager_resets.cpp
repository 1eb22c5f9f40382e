// The developer resets. Each writes, in a fixed order, the value every key it touches reads as on a
// fresh install, so a reset profile plays like a new one for those keys.
#include "game/progress/save_keys.h"
#include "game/progress/save_manager.h"

namespace Torvex {

void SaveManager::ResetLevel() {
  SetHighestLevel(1);
  SetLevelToLoad("Level1");
}

void SaveManager::ResetCoins() { SetCoins(0.0f); }

void SaveManager::ResetRandomUnlockProgress() { SetRandomUnlockPercentage(0.0f); }

// The owned list and the current ID are separate keys, so both are written; resetting the list
// alone would leave the old hat selected. Hats and glasses go back to ID 0, while tops, bottoms,
// bullets and guns go back to 1.
void SaveManager::ResetHats() {
  SetHats(save_keys::FreshList(save_keys::kHats));
  SetCurrentHatID(0);
}

void SaveManager::ResetGlasses() {
  SetGlasses(save_keys::FreshList(save_keys::kGlasses));
  SetCurrentGlassesID(0);
}

void SaveManager::ResetTop() {
  SetTops(save_keys::FreshList(save_keys::kTops));
  SetCurrentTopID(1);
}

void SaveManager::ResetBottom() {
  SetBottoms(save_keys::FreshList(save_keys::kBottoms));
  SetCurrentBottomID(1);
}

void SaveManager::ResetBullet() {
  SetBullets(save_keys::FreshList(save_keys::kBullets));
  // Bullet IDs count from one: GearDropHandler turns list index 0 into ID 1, so this selects the
  // first entry of the list.
  SetCurrentBulletID(1);
}

void SaveManager::ResetGuns() {
  SetGuns(save_keys::FreshList(save_keys::kGuns));
  SetCurrentGunID(1);
}

void SaveManager::ResetGunLevels() {
  SetPistolLevel(1);
  SetSniperRifleLevel(1);
  SetAssaultRifleLevel(1);
}

void SaveManager::ResetAllSkins() {
  ResetHats();
  ResetGlasses();
  ResetTop();
  ResetBottom();
  ResetBullet();
  ResetGuns();
  ResetGunLevels();
}

void SaveManager::ResetMissionProgresses() {
  SetMissionProgresses(save_keys::FreshList(save_keys::kMissionProgresses));
}

void SaveManager::ResetMissionClaimStatus() {
  SetMissionClaimStatus(save_keys::FreshList(save_keys::kMissionClaimStatus));
}

void SaveManager::ResetAllMissions() {
  ResetMissionProgresses();
  ResetMissionClaimStatus();
  // The three fresh values differ, 0, 1 and 2, so these lines cannot be folded into one shared
  // value.
  SetMission1(0);
  SetMission2(1);
  SetMission3(2);
}

void SaveManager::ResetAll() {
  ResetLevel();
  ResetCoins();
  ResetRandomUnlockProgress();
  SetCurrentTrailID(1);
  SetBulletUnlockShown(0);
  SetGoldenKeyCount(0);
  // Takes in the gun levels as well as the six item lists. The trail is not part of it, which is
  // why its ID is written separately above.
  ResetAllSkins();
  SetSkinsClaimed(0);
  SetGearsClaimed(0);
  SetGearShopShowed(0);
  SetFirstDeath(0);
  SetPlayingVIP(0);
  ResetAllMissions();
  // Fresh is -1 here, not 0, so a stored count of 0 already differs from a new profile.
  SetDayCount(-1);
  SetLastMissionRefreshTime("");
  SetGunTutorialDone(0);
}

}  // namespace Torvex
