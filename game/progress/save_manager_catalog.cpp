// The catalogue of SaveManager's keys: their declared types (the headless runner types a scenario's
// initial preferences by them) and the statics scenarios read and call.
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/reflect.h"
#include "engine/prefs/prefs_value.h"
#include "game/progress/save_keys.h"
#include "game/progress/save_manager.h"

namespace Torvex {
namespace {

using engine::PrefsType;

// One row per single key. The key's text is a literal from the key table, so holding only a view
// of it is enough; `read` fetches the current value each time it is called.
struct SingleProperty {
  std::string_view key;  // also the property's name
  PrefsType type;
  std::function<nlohmann::json()> read;
};

// Points at the key table's constant, which lives as long as the program, so the pointer stays
// valid. Here the name differs from the key stem: the property "Bullets" has keys such as
// "Bullet3".
struct ListProperty {
  std::string_view name;
  const save_keys::ListKey* list;
  std::vector<int> (*read)();
};

// The key's type picks the overload, which fixes both the declared type and the getter's return
// type. Pairing an IntKey with a getter that returns float doesn't compile, so the catalogue can't
// disagree with the property about its type.
SingleProperty Single(const save_keys::IntKey& key, int (*read)()) {
  return {key.name, PrefsType::Int, [read] { return nlohmann::json(read()); }};
}
// Floats pass through FloatForDisplay before becoming JSON, so scenarios see that function's
// result and not the raw getter value.
SingleProperty Single(const save_keys::FloatKey& key, float (*read)()) {
  return {key.name, PrefsType::Float, [read] { return nlohmann::json(engine::FloatForDisplay(read())); }};
}
SingleProperty Single(const save_keys::TextKey& key, std::string (*read)()) {
  return {key.name, PrefsType::Text, [read] { return nlohmann::json(read()); }};
}

const std::vector<SingleProperty>& SingleProperties() {
  namespace k = save_keys;
  using S = SaveManager;
  // Built once, at the first call, and shared by the type lookup, the key listing and the
  // registration. A new single property needs a row here, or DeclaredType reports its key as not
  // the game's and scenarios can't read it.
  static const std::vector<SingleProperty> properties = {
      Single(k::kHighestLevel, &S::HighestLevel),
      Single(k::kLevelToLoad, &S::LevelToLoad),
      Single(k::kCoins, &S::Coins),
      Single(k::kRandomUnlockPercentage, &S::RandomUnlockPercentage),
      Single(k::kBulletUnlockShown, &S::BulletUnlockShown),
      Single(k::kGoldenKeyCount, &S::GoldenKeyCount),
      Single(k::kSkinsClaimed, &S::SkinsClaimed),
      Single(k::kGearsClaimed, &S::GearsClaimed),
      Single(k::kGearShopShowed, &S::GearShopShowed),
      Single(k::kCurrentGunID, &S::CurrentGunID),
      Single(k::kPistolLevel, &S::PistolLevel),
      Single(k::kSniperRifleLevel, &S::SniperRifleLevel),
      Single(k::kAssaultRifleLevel, &S::AssaultRifleLevel),
      Single(k::kGunTutorialDone, &S::GunTutorialDone),
      Single(k::kCurrentBulletID, &S::CurrentBulletID),
      Single(k::kCurrentTrailID, &S::CurrentTrailID),
      Single(k::kCurrentHatID, &S::CurrentHatID),
      Single(k::kCurrentGlassesID, &S::CurrentGlassesID),
      Single(k::kCurrentTopID, &S::CurrentTopID),
      Single(k::kCurrentBottomID, &S::CurrentBottomID),
      Single(k::kSkipClicked, &S::SkipClicked),
      Single(k::kFirstDeath, &S::FirstDeath),
      Single(k::kPlayingVIP, &S::PlayingVIP),
      Single(k::kMission1, &S::Mission1),
      Single(k::kMission2, &S::Mission2),
      Single(k::kMission3, &S::Mission3),
      Single(k::kDayCount, &S::DayCount),
      Single(k::kLastMissionRefreshTime, &S::LastMissionRefreshTime),
      Single(k::kLastAdTime, &S::LastAdTime),
      Single(k::kMusicOn, &S::MusicOn),
      Single(k::kSoundOn, &S::SoundOn),
      Single(k::kHapticsOn, &S::HapticsOn),
      Single(k::kBloodOn, &S::BloodOn),
      Single(k::kFirstConsentShown, &S::FirstConsentShown),
      Single(k::kAnalyticsSupportConsent, &S::AnalyticsSupportConsent),
      Single(k::kAdvertisingConsent, &S::AdvertisingConsent),
      Single(k::kGunNotification, &S::GunNotification),
      Single(k::kBulletNotification, &S::BulletNotification),
      Single(k::kLookNotification, &S::LookNotification),
      Single(k::kMissionNotification, &S::MissionNotification),
      Single(k::kDebugSensitivity, &S::DebugSensitivity),
  };
  return properties;
}

const std::vector<ListProperty>& ListProperties() {
  namespace k = save_keys;
  using S = SaveManager;
  // The row order decides the order of the list entries in DeclaredKeys.
  static const std::vector<ListProperty> properties = {
      {"Bullets", &k::kBullets, &S::Bullets},
      {"Hats", &k::kHats, &S::Hats},
      {"Glasses", &k::kGlasses, &S::Glasses},
      {"Tops", &k::kTops, &S::Tops},
      {"Bottoms", &k::kBottoms, &S::Bottoms},
      {"Guns", &k::kGuns, &S::Guns},
      {"MissionProgresses", &k::kMissionProgresses, &S::MissionProgresses},
      {"MissionClaimStatus", &k::kMissionClaimStatus, &S::MissionClaimStatus},
  };
  return properties;
}

// The entry number of `key` in `list` ("Gun15" → 15), if it is one of its keys: digits right after
// the stem, no leading zero, within the list's length.
std::optional<int> EntryNumber(std::string_view key, const save_keys::ListKey& list) {
  // Passing this test isn't enough: "GunNotification" also starts with the stem "Gun", and it is
  // the number parsing below that turns it away.
  if (!key.starts_with(list.stem)) return std::nullopt;
  const std::string_view digits = key.substr(list.stem.size());
  // "Bullet03" would parse as 3, yet the store's key is "Bullet3"; without this check a key no
  // property uses would count as declared.
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  int id = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // from_chars stops without an error at the first character that isn't a digit, so "Gun1x" yields
  // 1; comparing `stop` with the end rejects it. Numbers too large for an int arrive as an error.
  if (error != std::errc{} || stop != digits.data() + digits.size()) return std::nullopt;
  // from_chars accepts a minus sign, so "Gun-1" gets this far as -1 and is refused here, as is
  // "Gun22" in a list of 21.
  if (id < 1 || id > list.length) return std::nullopt;
  return id;
}

struct ResetOperation {
  std::string_view name;
  void (*call)();
};

// The names are what scenarios call, so renaming one here breaks the scenarios that use it even
// though the code still compiles.
constexpr ResetOperation kResets[] = {
    {"ResetLevel", &SaveManager::ResetLevel},
    {"ResetCoins", &SaveManager::ResetCoins},
    {"ResetRandomUnlockProgress", &SaveManager::ResetRandomUnlockProgress},
    {"ResetHats", &SaveManager::ResetHats},
    {"ResetGlasses", &SaveManager::ResetGlasses},
    {"ResetTop", &SaveManager::ResetTop},
    {"ResetBottom", &SaveManager::ResetBottom},
    {"ResetBullet", &SaveManager::ResetBullet},
    {"ResetGuns", &SaveManager::ResetGuns},
    {"ResetGunLevels", &SaveManager::ResetGunLevels},
    {"ResetAllSkins", &SaveManager::ResetAllSkins},
    {"ResetMissionProgresses", &SaveManager::ResetMissionProgresses},
    {"ResetMissionClaimStatus", &SaveManager::ResetMissionClaimStatus},
    {"ResetAllMissions", &SaveManager::ResetAllMissions},
    {"ResetAll", &SaveManager::ResetAll},
};

struct ItemCount {
  std::string_view name;
  int value;
};

constexpr ItemCount kItemCounts[] = {
    {"bulletSkinCount", SaveManager::bulletSkinCount},   {"hatSkinCount", SaveManager::hatSkinCount},
    {"glassesSkinCount", SaveManager::glassesSkinCount}, {"topSkinCount", SaveManager::topSkinCount},
    {"bottomSkinCount", SaveManager::bottomSkinCount},   {"gunSkinCount", SaveManager::gunSkinCount},
};

}  // namespace

// Single keys are compared whole, then each list tries to read the key as one of its entries; list
// entries are ints without exception. "Gun15" matches no single key, then matches the Guns list as
// entry 15 and gives Int.
std::optional<engine::PrefsType> SaveManager::DeclaredType(std::string_view key) {
  for (const SingleProperty& property : SingleProperties()) {
    if (property.key == key) return property.type;
  }
  for (const ListProperty& property : ListProperties()) {
    if (EntryNumber(key, *property.list)) return PrefsType::Int;
  }
  return std::nullopt;
}

// Spells the entry keys with EntryKey, the counterpart of EntryNumber, so each key returned here
// is one DeclaredType recognizes. The tables give 41 single keys and 71 list entries, 112 in all.
std::vector<std::string> SaveManager::DeclaredKeys() {
  std::vector<std::string> keys;
  for (const SingleProperty& property : SingleProperties()) keys.emplace_back(property.key);
  for (const ListProperty& property : ListProperties()) {
    for (int id = 1; id <= property.list->length; ++id)
      keys.push_back(save_keys::EntryKey(*property.list, id));
  }
  return keys;
}

// Run this before a scenario names a SaveManager property or reset, since it is what enters them
// in the registry. What gets registered for a property is a function, not a value, so a later read
// returns what the store holds at that moment.
void RegisterSaveManagerStatics() {
  engine::TypeRegistry& registry = engine::TypeRegistry::Get();
  const std::string owner = "SaveManager";
  for (const SingleProperty& property : SingleProperties()) {
    registry.RegisterStatic(owner, std::string(property.key), property.read);
  }
  for (const ListProperty& property : ListProperties()) {
    // Captures the function pointer by value, so the registered reader doesn't depend on the loop
    // variable.
    registry.RegisterStatic(owner, std::string(property.name),
                            [read = property.read] { return nlohmann::json(read()); });
  }
  for (const ItemCount& count : kItemCounts) {
    // Unlike the properties, these are compile-time constants, so the value itself is captured and
    // the store isn't read.
    registry.RegisterStatic(owner, std::string(count.name),
                            [value = count.value] { return nlohmann::json(value); });
  }
  for (const ResetOperation& reset : kResets) {
    // Registered as operations and not as readable values, because calling one changes the store.
    registry.RegisterStaticOperation(owner, std::string(reset.name), reset.call);
  }
}

}  // namespace Torvex
