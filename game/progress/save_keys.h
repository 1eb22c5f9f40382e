#pragma once
// The store keys behind SaveManager's properties: each key's literal name and the value it reads as
// before anything writes it. Only SaveManager's own sources use these; the rest of the game goes
// through the properties.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/save_manager.h"

namespace Torvex::save_keys {

struct IntKey {
  std::string_view name;
  int fallback;
};
struct FloatKey {
  std::string_view name;
  float fallback;
};
struct TextKey {
  std::string_view name;
  std::string_view fallback;
};
// One key per entry: `stem` followed by the entry's 1-based number, for 1 to `length`.
struct ListKey {
  std::string_view stem;
  int length;
  int (*fallback)(int id);  // the fresh-install value of the entry with this ID
};

int Read(const IntKey& key);
float Read(const FloatKey& key);
std::string Read(const TextKey& key);
// The text into `into`, whose room is reused: no allocation once it has held a value as long.
void ReadInto(const TextKey& key, std::string& into);
std::vector<int> Read(const ListKey& list);
// Entries 1 to into.size() (at most the list's length) into `into`, without allocating.
void ReadInto(const ListKey& list, std::span<int> into);
void Write(const IntKey& key, int value);
void Write(const FloatKey& key, float value);
void Write(const TextKey& key, std::string_view value);
// Entries 1 to entries.size(), without allocating; a shorter span than the list logs a warning.
void Write(const ListKey& list, std::span<const int> entries);

// An entry's key built in place: lists are read and written in the middle of play (mission
// progress at every kill), where building a std::string per entry would allocate.
class EntryKeyText {
 public:
  EntryKeyText(const ListKey& list, int id);
  std::string_view view() const { return {text_, length_}; }

 private:
  char text_[48];
  std::size_t length_ = 0;
};

std::string EntryKey(const ListKey& list, int id);
std::vector<int> FreshList(const ListKey& list);

namespace detail {
constexpr int NoneOwned(int) { return 0; }
constexpr int FirstOwned(int id) { return id == 1 ? 1 : 0; }
// The first gun of each category of seven (pistols 1–7, sniper rifles 8–14, assault rifles 15–21).
constexpr int FirstGunOfEachCategory(int id) { return id == 1 || id == 8 || id == 15 ? 1 : 0; }
}  // namespace detail

inline constexpr IntKey kHighestLevel{"HighestLevel", 1};
inline constexpr TextKey kLevelToLoad{"LevelToLoad", "Level1"};
inline constexpr FloatKey kCoins{"Coins", 0.0f};
inline constexpr FloatKey kRandomUnlockPercentage{"RandomUnlockPercentage", 0.0f};
inline constexpr IntKey kBulletUnlockShown{"BulletUnlockShown", 0};
inline constexpr IntKey kGoldenKeyCount{"GoldenKeyCount", 0};
inline constexpr IntKey kSkinsClaimed{"SkinsClaimed", 0};
inline constexpr IntKey kGearsClaimed{"GearsClaimed", 0};
inline constexpr IntKey kGearShopShowed{"GearShopShowed", 0};
inline constexpr IntKey kCurrentGunID{"CurrentGunID", 1};
inline constexpr IntKey kPistolLevel{"PistolLevel", 1};
inline constexpr IntKey kSniperRifleLevel{"SniperRifleLevel", 1};
inline constexpr IntKey kAssaultRifleLevel{"AssaultRifleLevel", 1};
inline constexpr IntKey kGunTutorialDone{"GunTutorialDone", 0};
inline constexpr IntKey kCurrentBulletID{"CurrentBulletID", 1};
inline constexpr IntKey kCurrentTrailID{"CurrentTrailID", 1};
inline constexpr IntKey kCurrentHatID{"CurrentHatID", 0};
inline constexpr IntKey kCurrentGlassesID{"CurrentGlassesID", 0};
inline constexpr IntKey kCurrentTopID{"CurrentTopID", 1};
inline constexpr IntKey kCurrentBottomID{"CurrentBottomID", 1};
inline constexpr IntKey kSkipClicked{"SkipClicked", 0};
inline constexpr IntKey kFirstDeath{"FirstDeath", 0};
inline constexpr IntKey kPlayingVIP{"PlayingVIP", 0};
inline constexpr IntKey kMission1{"Mission1", 0};
inline constexpr IntKey kMission2{"Mission2", 1};
inline constexpr IntKey kMission3{"Mission3", 2};
inline constexpr IntKey kDayCount{"DayCount", -1};
inline constexpr TextKey kLastMissionRefreshTime{"LastMissionRefreshTime", ""};
inline constexpr TextKey kLastAdTime{"LastAdTime", ""};
inline constexpr IntKey kMusicOn{"MusicOn", 1};
inline constexpr IntKey kSoundOn{"SoundOn", 1};
inline constexpr IntKey kHapticsOn{"HapticsOn", 1};
inline constexpr IntKey kBloodOn{"BloodOn", 1};
inline constexpr IntKey kFirstConsentShown{"FirstConsentShown", 0};
inline constexpr IntKey kAnalyticsSupportConsent{"AnalyticsSupportConsent", 1};
inline constexpr IntKey kAdvertisingConsent{"AdvertisingConsent", 1};
inline constexpr IntKey kGunNotification{"GunNotification", 0};
inline constexpr IntKey kBulletNotification{"BulletNotification", 0};
inline constexpr IntKey kLookNotification{"LookNotification", 0};
inline constexpr IntKey kMissionNotification{"MissionNotification", 0};
inline constexpr FloatKey kDebugSensitivity{"DebugSensitivity", 0.5f};

inline constexpr ListKey kBullets{"Bullet", SaveManager::bulletSkinCount, detail::FirstOwned};
inline constexpr ListKey kHats{"Hat", SaveManager::hatSkinCount, detail::NoneOwned};
inline constexpr ListKey kGlasses{"Glasses", SaveManager::glassesSkinCount, detail::NoneOwned};
inline constexpr ListKey kTops{"Top", SaveManager::topSkinCount, detail::FirstOwned};
inline constexpr ListKey kBottoms{"Bottom", SaveManager::bottomSkinCount, detail::FirstOwned};
inline constexpr ListKey kGuns{"Gun", SaveManager::gunSkinCount, detail::FirstGunOfEachCategory};
inline constexpr ListKey kMissionProgresses{"MissionProgress", SaveManager::missionSlotCount,
                                            detail::NoneOwned};
inline constexpr ListKey kMissionClaimStatus{"MissionClaimStatus", SaveManager::missionSlotCount,
                                             detail::NoneOwned};

// EntryKeyText's room: the stem, then up to 11 characters of the entry's number.
static_assert(kBullets.stem.size() <= 36 && kHats.stem.size() <= 36 && kGlasses.stem.size() <= 36 &&
              kTops.stem.size() <= 36 && kBottoms.stem.size() <= 36 && kGuns.stem.size() <= 36 &&
              kMissionProgresses.stem.size() <= 36 && kMissionClaimStatus.stem.size() <= 36);

}  // namespace Torvex::save_keys
