#pragma once
// The game's lasting state, named in one place. Every value that survives a restart (level reached,
// coins, owned and equipped items, gun levels, mission slots, settings, consent, one-shot flags, time
// stamps) is a static property here over one or more keys of the preferences store.
//
// Nothing is cached: every read goes to the store and every write goes to it at once, so two screens
// always see the same value and a crash loses nothing a completed write stored. A key never written,
// or holding another type than its property's, reads as the property's default, which is the
// fresh-install value.
//
// List properties (owned items, mission progress) keep one key per entry: the key stem followed by
// the 1-based item ID, without separator or leading zeros ("Bullet3" owns the bullet skin with ID 3,
// which sits at index 2 of the list the property returns). Callers read the list once, change one
// entry and write the whole list back.
//
// Time stamps ("LastAdTime", "LastMissionRefreshTime") are the decimal text of a signed 64-bit count
// of 100-nanosecond ticks of the device's local date and time since 0001-01-01 00:00.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_value.h"

namespace Torvex {

class SaveManager {
 public:
  SaveManager() = delete;

  // --- item counts: how many entries each ownership list has ---
  static constexpr int bulletSkinCount = 19;
  static constexpr int hatSkinCount = 9;
  static constexpr int glassesSkinCount = 4;
  static constexpr int topSkinCount = 8;
  static constexpr int bottomSkinCount = 4;
  static constexpr int gunSkinCount = 21;
  static constexpr int missionSlotCount = 3;

  // --- level ---
  static int HighestLevel();  // the level the player is on (the next to play); 1 = the first
  static void SetHighestLevel(int value);
  static std::string LevelToLoad();  // scene the loading screen opens; "Level1"
  static void SetLevelToLoad(std::string_view value);

  // --- coins and unlock progress ---
  static float Coins();  // the coin balance, a float
  static void SetCoins(float value);
  static float RandomUnlockPercentage();  // random-skin bar, 0 to 100
  static void SetRandomUnlockPercentage(float value);
  static int BulletUnlockShown();
  static void SetBulletUnlockShown(int value);
  static int GoldenKeyCount();
  static void SetGoldenKeyCount(int value);
  static int SkinsClaimed();
  static void SetSkinsClaimed(int value);
  static int GearsClaimed();
  static void SetGearsClaimed(int value);
  static int GearShopShowed();  // written by ResetAll only
  static void SetGearShopShowed(int value);

  // --- guns ---
  static int CurrentGunID();  // 1–21
  static void SetCurrentGunID(int value);
  static int PistolLevel();
  static void SetPistolLevel(int value);
  static int SniperRifleLevel();
  static void SetSniperRifleLevel(int value);
  static int AssaultRifleLevel();
  static void SetAssaultRifleLevel(int value);
  static int GunTutorialDone();
  static void SetGunTutorialDone(int value);

  // --- equipped cosmetics (hat and glasses: 0 = none worn) ---
  static int CurrentBulletID();
  static void SetCurrentBulletID(int value);
  static int CurrentTrailID();  // trails have no ownership list
  static void SetCurrentTrailID(int value);
  static int CurrentHatID();
  static void SetCurrentHatID(int value);
  static int CurrentGlassesID();
  static void SetCurrentGlassesID(int value);
  static int CurrentTopID();
  static void SetCurrentTopID(int value);
  static int CurrentBottomID();
  static void SetCurrentBottomID(int value);

  // --- one-shot flags ---
  static int SkipClicked();
  static void SetSkipClicked(int value);
  static int FirstDeath();
  static void SetFirstDeath(int value);
  static int PlayingVIP();
  static void SetPlayingVIP(int value);

  // --- missions ---
  static int Mission1();  // index in the mission list of the mission in slot 1
  static void SetMission1(int value);
  static int Mission2();
  static void SetMission2(int value);
  static int Mission3();
  static void SetMission3(int value);
  static int DayCount();  // -1 before the first mission refresh
  static void SetDayCount(int value);
  static std::string LastMissionRefreshTime();  // a time stamp, or empty
  // The same into `into`, reusing its room: the refresh check reads it every second of play.
  static void ReadLastMissionRefreshTime(std::string& into);
  static void SetLastMissionRefreshTime(std::string_view value);

  // --- ads ---
  static std::string LastAdTime();  // a time stamp, or empty; may hold anything (see ParseTimeStamp)
  static void SetLastAdTime(std::string_view value);

  // --- settings ---
  static int MusicOn();
  static void SetMusicOn(int value);
  static int SoundOn();
  static void SetSoundOn(int value);
  static int HapticsOn();
  static void SetHapticsOn(int value);
  static int BloodOn();
  static void SetBloodOn(int value);

  // --- consent ---
  static int FirstConsentShown();
  static void SetFirstConsentShown(int value);
  static int AnalyticsSupportConsent();
  static void SetAnalyticsSupportConsent(int value);
  static int AdvertisingConsent();
  static void SetAdvertisingConsent(int value);

  // --- tab badges ---
  static int GunNotification();
  static void SetGunNotification(int value);
  static int BulletNotification();
  static void SetBulletNotification(int value);
  static int LookNotification();
  static void SetLookNotification(int value);
  static int MissionNotification();
  static void SetMissionNotification(int value);

  // --- developer ---
  static float DebugSensitivity();
  static void SetDebugSensitivity(float value);

  // --- lists: entry i (from 0) is the item with ID i + 1; 1 = owned (claimed), 0 = not ---
  // A write stores the first entries of `entries`, as many as the list has; extra entries are
  // ignored. A shorter list (a caller fault) stores what it has and leaves the rest as stored.
  static std::vector<int> Bullets();
  static void SetBullets(const std::vector<int>& entries);
  static std::vector<int> Hats();
  static void SetHats(const std::vector<int>& entries);
  static std::vector<int> Glasses();
  static void SetGlasses(const std::vector<int>& entries);
  static std::vector<int> Tops();
  static void SetTops(const std::vector<int>& entries);
  static std::vector<int> Bottoms();
  static void SetBottoms(const std::vector<int>& entries);
  static std::vector<int> Guns();
  static void SetGuns(const std::vector<int>& entries);
  static std::vector<int> MissionProgresses();  // progress counts of slots 1–3
  static void SetMissionProgresses(const std::vector<int>& entries);
  static std::vector<int> MissionClaimStatus();  // 1 = the slot's reward has been claimed
  static void SetMissionClaimStatus(const std::vector<int>& entries);
  // The mission progress without a vector, for gameplay that counts it at every kill.
  using MissionSlotValues = std::array<int, missionSlotCount>;
  static MissionSlotValues MissionProgressValues();
  static void SetMissionProgressValues(const MissionSlotValues& entries);

  // --- properties written together ---
  // Every property written while one is open is stored with the others when it commits, or none of
  // them is (a process killed first): a payment and what it pays for land as one.
  using Transaction = engine::Prefs::Transaction;

  // --- resets: each stores the fresh-install value of every key it touches ---
  static void ResetLevel();
  static void ResetCoins();
  static void ResetRandomUnlockProgress();
  static void ResetHats();
  static void ResetGlasses();
  static void ResetTop();
  static void ResetBottom();
  static void ResetBullet();
  static void ResetGuns();  // leaves the gun levels alone
  static void ResetGunLevels();
  static void ResetAllSkins();
  static void ResetMissionProgresses();
  static void ResetMissionClaimStatus();
  static void ResetAllMissions();
  // Everything but the settings, consent, DebugSensitivity, LastAdTime, SkipClicked and the badges.
  static void ResetAll();

  // --- time stamps ---
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // The current local date and time in ticks, from the installed clock.
  static std::int64_t NowTicks();
  // NowTicks as the decimal text the time-stamp keys hold.
  static std::string NowTimeStamp();
  // The ticks a time-stamp text holds; empty text, or text that is not a whole decimal number in
  // range, is no time stored.
  static std::optional<std::int64_t> ParseTimeStamp(std::string_view text);
  // Replaces the wall clock (tests); an empty function restores the system clock.
  static void SetClock(Clock clock);

  // --- the key catalogue ---
  // The type of every key a property reads or writes, including each list entry ("Bullet1" to
  // "Bullet19"); absent for keys that are not the game's.
  static std::optional<engine::PrefsType> DeclaredType(std::string_view key);
  // Every such key, single keys in table order and then each list's entries.
  static std::vector<std::string> DeclaredKeys();
};

// Makes every property readable as "SaveManager.<Property>" (lists as JSON arrays) and every reset
// callable as "SaveManager.<Reset>" by scenarios.
void RegisterSaveManagerStatics();

}  // namespace Torvex
