/*
 * Turns each SaveManager property into a typed read or write of one store key, or of one key per
 * entry for the lists. A getter hands its key constant to save_keys::Read, which takes both the
 * stored name and the fallback from it, and the setter hands the same constant to
 * save_keys::Write. The class keeps no state of its own, so a change made through one property
 * shows up elsewhere only by way of the store. Setters replace the stored value and check no range
 * here, so callers compute and limit the new value first.
 */
#include "game/progress/save_manager.h"

#include "game/progress/save_keys.h"

namespace Torvex {

// Reads 1 until a level has been stored, so a fresh install starts on the first level with nothing
// having to seed the store.
int SaveManager::HighestLevel() { return save_keys::Read(save_keys::kHighestLevel); }
void SaveManager::SetHighestLevel(int value) { save_keys::Write(save_keys::kHighestLevel, value); }
// Builds a new string at each call. Until a scene name has been written this is "Level1", in step
// with HighestLevel's starting value of 1.
std::string SaveManager::LevelToLoad() { return save_keys::Read(save_keys::kLevelToLoad); }
void SaveManager::SetLevelToLoad(std::string_view value) { save_keys::Write(save_keys::kLevelToLoad, value); }
float SaveManager::Coins() { return save_keys::Read(save_keys::kCoins); }
// Stores the new balance, not an amount to add: with 50 coins, earning 25 means reading 50 and
// writing 75. When the same step also changes an ownership list, open a Transaction around both
// writes so that they are stored together.
void SaveManager::SetCoins(float value) { save_keys::Write(save_keys::kCoins, value); }
float SaveManager::RandomUnlockPercentage() { return save_keys::Read(save_keys::kRandomUnlockPercentage); }
// Stores the value as given; keeping it within 0 to 100 is left to the caller.
void SaveManager::SetRandomUnlockPercentage(float value) {
  save_keys::Write(save_keys::kRandomUnlockPercentage, value);
}
int SaveManager::BulletUnlockShown() { return save_keys::Read(save_keys::kBulletUnlockShown); }
void SaveManager::SetBulletUnlockShown(int value) { save_keys::Write(save_keys::kBulletUnlockShown, value); }
int SaveManager::GoldenKeyCount() { return save_keys::Read(save_keys::kGoldenKeyCount); }
void SaveManager::SetGoldenKeyCount(int value) { save_keys::Write(save_keys::kGoldenKeyCount, value); }
int SaveManager::SkinsClaimed() { return save_keys::Read(save_keys::kSkinsClaimed); }
void SaveManager::SetSkinsClaimed(int value) { save_keys::Write(save_keys::kSkinsClaimed, value); }
int SaveManager::GearsClaimed() { return save_keys::Read(save_keys::kGearsClaimed); }
void SaveManager::SetGearsClaimed(int value) { save_keys::Write(save_keys::kGearsClaimed, value); }
int SaveManager::GearShopShowed() { return save_keys::Read(save_keys::kGearShopShowed); }
void SaveManager::SetGearShopShowed(int value) { save_keys::Write(save_keys::kGearShopShowed, value); }
// The fallback gun, ID 1, is also one that the Guns list marks as owned on a fresh install, so the
// equipped gun is owned from the start. Changing either fallback alone would break that match.
int SaveManager::CurrentGunID() { return save_keys::Read(save_keys::kCurrentGunID); }
void SaveManager::SetCurrentGunID(int value) { save_keys::Write(save_keys::kCurrentGunID, value); }
// The three gun levels are single keys that start at 1, apart from the Guns list, so writing
// ownership never changes a level.
int SaveManager::PistolLevel() { return save_keys::Read(save_keys::kPistolLevel); }
void SaveManager::SetPistolLevel(int value) { save_keys::Write(save_keys::kPistolLevel, value); }
int SaveManager::SniperRifleLevel() { return save_keys::Read(save_keys::kSniperRifleLevel); }
void SaveManager::SetSniperRifleLevel(int value) { save_keys::Write(save_keys::kSniperRifleLevel, value); }
int SaveManager::AssaultRifleLevel() { return save_keys::Read(save_keys::kAssaultRifleLevel); }
void SaveManager::SetAssaultRifleLevel(int value) { save_keys::Write(save_keys::kAssaultRifleLevel, value); }
int SaveManager::GunTutorialDone() { return save_keys::Read(save_keys::kGunTutorialDone); }
void SaveManager::SetGunTutorialDone(int value) { save_keys::Write(save_keys::kGunTutorialDone, value); }
// Falls back to ID 1, the one bullet skin that a fresh Bullets list marks as owned.
int SaveManager::CurrentBulletID() { return save_keys::Read(save_keys::kCurrentBulletID); }
void SaveManager::SetCurrentBulletID(int value) { save_keys::Write(save_keys::kCurrentBulletID, value); }
// Falls back to trail 1. With no ownership list for trails, nothing here can tell whether an ID is
// one the player may use.
int SaveManager::CurrentTrailID() { return save_keys::Read(save_keys::kCurrentTrailID); }
void SaveManager::SetCurrentTrailID(int value) { save_keys::Write(save_keys::kCurrentTrailID, value); }
// Hats and glasses fall back to 0, which is no item's ID, matching lists that start with nothing
// owned. Code that turns the ID into a list index by subtracting 1 must handle 0 first, or it gets
// -1.
int SaveManager::CurrentHatID() { return save_keys::Read(save_keys::kCurrentHatID); }
void SaveManager::SetCurrentHatID(int value) { save_keys::Write(save_keys::kCurrentHatID, value); }
int SaveManager::CurrentGlassesID() { return save_keys::Read(save_keys::kCurrentGlassesID); }
void SaveManager::SetCurrentGlassesID(int value) { save_keys::Write(save_keys::kCurrentGlassesID, value); }
// Tops and bottoms have no "none worn" default: both fall back to ID 1, which their lists mark as
// owned on a fresh install.
int SaveManager::CurrentTopID() { return save_keys::Read(save_keys::kCurrentTopID); }
void SaveManager::SetCurrentTopID(int value) { save_keys::Write(save_keys::kCurrentTopID, value); }
int SaveManager::CurrentBottomID() { return save_keys::Read(save_keys::kCurrentBottomID); }
void SaveManager::SetCurrentBottomID(int value) { save_keys::Write(save_keys::kCurrentBottomID, value); }
int SaveManager::SkipClicked() { return save_keys::Read(save_keys::kSkipClicked); }
void SaveManager::SetSkipClicked(int value) { save_keys::Write(save_keys::kSkipClicked, value); }
int SaveManager::FirstDeath() { return save_keys::Read(save_keys::kFirstDeath); }
void SaveManager::SetFirstDeath(int value) { save_keys::Write(save_keys::kFirstDeath, value); }
int SaveManager::PlayingVIP() { return save_keys::Read(save_keys::kPlayingVIP); }
void SaveManager::SetPlayingVIP(int value) { save_keys::Write(save_keys::kPlayingVIP, value); }
// The three slots fall back to the mission indexes 0, 1 and 2, so a fresh install shows three
// different missions before any refresh has written them.
int SaveManager::Mission1() { return save_keys::Read(save_keys::kMission1); }
void SaveManager::SetMission1(int value) { save_keys::Write(save_keys::kMission1, value); }
int SaveManager::Mission2() { return save_keys::Read(save_keys::kMission2); }
void SaveManager::SetMission2(int value) { save_keys::Write(save_keys::kMission2, value); }
int SaveManager::Mission3() { return save_keys::Read(save_keys::kMission3); }
void SaveManager::SetMission3(int value) { save_keys::Write(save_keys::kMission3, value); }
// The fallback of -1 keeps "never refreshed" apart from a stored day count of 0.
int SaveManager::DayCount() { return save_keys::Read(save_keys::kDayCount); }
void SaveManager::SetDayCount(int value) { save_keys::Write(save_keys::kDayCount, value); }
// Empty until first written, which ParseTimeStamp reports as no time stored, so callers need no
// separate check for a fresh install.
std::string SaveManager::LastMissionRefreshTime() {
  return save_keys::Read(save_keys::kLastMissionRefreshTime);
}
// Pass the same string at every call: its room is kept between reads, and a string made anew each
// time would lose the saving.
void SaveManager::ReadLastMissionRefreshTime(std::string& into) {
  save_keys::ReadInto(save_keys::kLastMissionRefreshTime, into);
}
void SaveManager::SetLastMissionRefreshTime(std::string_view value) {
  save_keys::Write(save_keys::kLastMissionRefreshTime, value);
}
std::string SaveManager::LastAdTime() { return save_keys::Read(save_keys::kLastAdTime); }
void SaveManager::SetLastAdTime(std::string_view value) { save_keys::Write(save_keys::kLastAdTime, value); }
// The four settings fall back to 1, so music, sound, haptics and blood are on until a 0 is stored.
int SaveManager::MusicOn() { return save_keys::Read(save_keys::kMusicOn); }
void SaveManager::SetMusicOn(int value) { save_keys::Write(save_keys::kMusicOn, value); }
int SaveManager::SoundOn() { return save_keys::Read(save_keys::kSoundOn); }
void SaveManager::SetSoundOn(int value) { save_keys::Write(save_keys::kSoundOn, value); }
int SaveManager::HapticsOn() { return save_keys::Read(save_keys::kHapticsOn); }
void SaveManager::SetHapticsOn(int value) { save_keys::Write(save_keys::kHapticsOn, value); }
int SaveManager::BloodOn() { return save_keys::Read(save_keys::kBloodOn); }
void SaveManager::SetBloodOn(int value) { save_keys::Write(save_keys::kBloodOn, value); }
int SaveManager::FirstConsentShown() { return save_keys::Read(save_keys::kFirstConsentShown); }
void SaveManager::SetFirstConsentShown(int value) { save_keys::Write(save_keys::kFirstConsentShown, value); }
// Both consent values read 1 before anything is written, whereas FirstConsentShown reads 0. A 1
// here therefore doesn't prove that the player answered; FirstConsentShown has to be read beside
// it.
int SaveManager::AnalyticsSupportConsent() { return save_keys::Read(save_keys::kAnalyticsSupportConsent); }
void SaveManager::SetAnalyticsSupportConsent(int value) {
  save_keys::Write(save_keys::kAnalyticsSupportConsent, value);
}
int SaveManager::AdvertisingConsent() { return save_keys::Read(save_keys::kAdvertisingConsent); }
void SaveManager::SetAdvertisingConsent(int value) {
  save_keys::Write(save_keys::kAdvertisingConsent, value);
}
int SaveManager::GunNotification() { return save_keys::Read(save_keys::kGunNotification); }
void SaveManager::SetGunNotification(int value) { save_keys::Write(save_keys::kGunNotification, value); }
int SaveManager::BulletNotification() { return save_keys::Read(save_keys::kBulletNotification); }
void SaveManager::SetBulletNotification(int value) {
  save_keys::Write(save_keys::kBulletNotification, value);
}
int SaveManager::LookNotification() { return save_keys::Read(save_keys::kLookNotification); }
void SaveManager::SetLookNotification(int value) { save_keys::Write(save_keys::kLookNotification, value); }
int SaveManager::MissionNotification() { return save_keys::Read(save_keys::kMissionNotification); }
void SaveManager::SetMissionNotification(int value) {
  save_keys::Write(save_keys::kMissionNotification, value);
}
float SaveManager::DebugSensitivity() { return save_keys::Read(save_keys::kDebugSensitivity); }
void SaveManager::SetDebugSensitivity(float value) { save_keys::Write(save_keys::kDebugSensitivity, value); }

// Returns 19 entries, the item with ID n at index n - 1. On a fresh install index 0 holds 1 and
// the others 0.
std::vector<int> SaveManager::Bullets() { return save_keys::Read(save_keys::kBullets); }
// The vector passes as a span, so its entries aren't copied into another container on the way to
// the store.
void SaveManager::SetBullets(const std::vector<int>& entries) {
  save_keys::Write(save_keys::kBullets, entries);
}
std::vector<int> SaveManager::Hats() { return save_keys::Read(save_keys::kHats); }
void SaveManager::SetHats(const std::vector<int>& entries) { save_keys::Write(save_keys::kHats, entries); }
std::vector<int> SaveManager::Glasses() { return save_keys::Read(save_keys::kGlasses); }
void SaveManager::SetGlasses(const std::vector<int>& entries) {
  save_keys::Write(save_keys::kGlasses, entries);
}
std::vector<int> SaveManager::Tops() { return save_keys::Read(save_keys::kTops); }
void SaveManager::SetTops(const std::vector<int>& entries) { save_keys::Write(save_keys::kTops, entries); }
std::vector<int> SaveManager::Bottoms() { return save_keys::Read(save_keys::kBottoms); }
void SaveManager::SetBottoms(const std::vector<int>& entries) {
  save_keys::Write(save_keys::kBottoms, entries);
}
// Returns 21 entries covering all three gun categories. A fresh install has 1 at indexes 0, 7 and
// 14 (IDs 1, 8 and 15), the first gun of each.
std::vector<int> SaveManager::Guns() { return save_keys::Read(save_keys::kGuns); }
void SaveManager::SetGuns(const std::vector<int>& entries) { save_keys::Write(save_keys::kGuns, entries); }
std::vector<int> SaveManager::MissionProgresses() { return save_keys::Read(save_keys::kMissionProgresses); }
void SaveManager::SetMissionProgresses(const std::vector<int>& entries) {
  save_keys::Write(save_keys::kMissionProgresses, entries);
}
std::vector<int> SaveManager::MissionClaimStatus() { return save_keys::Read(save_keys::kMissionClaimStatus); }
void SaveManager::SetMissionClaimStatus(const std::vector<int>& entries) {
  save_keys::Write(save_keys::kMissionClaimStatus, entries);
}
// The array's fixed size sets how many entries are read: three, exactly the list's length, so each
// element is overwritten and none keeps its initial zero.
SaveManager::MissionSlotValues SaveManager::MissionProgressValues() {
  MissionSlotValues entries{};
  save_keys::ReadInto(save_keys::kMissionProgresses, entries);
  return entries;
}
// Writes the same keys as SetMissionProgresses, so either form can read what the other stored. The
// array type fixes the length at three, which rules out the short-list case a vector allows.
void SaveManager::SetMissionProgressValues(const MissionSlotValues& entries) {
  save_keys::Write(save_keys::kMissionProgresses, entries);
}

}  // namespace Torvex
