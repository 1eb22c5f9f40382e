/*
 * Checks the catalogue of saved keys against two hand-written tables, one for single values and
 * one for numbered lists. The tests loop over the tables, read a property through its registered
 * name and write through its setter, then look into the preferences store to see which key and
 * type were really used. The base fixture installs an empty store for each test, so a read that
 * finds no key must give the default. Other tests cover wrong types, lists of the wrong length,
 * and a time stamp that is not a number.
 */
#include "game/progress/save_manager.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/reflect.h"
#include "engine/prefs/prefs.h"
#include "progress_test_support.h"

namespace Torvex {
namespace {

using engine::Prefs;
using engine::PrefsType;
using nlohmann::json;

// Every single-value key as a fresh install reads it, and a write through its property.
struct SingleKeyCase {
  // Serves as both the preference key and the name of the static property.
  std::string key;
  PrefsType type;
  json fresh;
  // The setters take different argument types, so each call is wrapped in a function without
  // arguments; its constant has to agree with `written`.
  std::function<void()> write;  // writes `written` through the property's setter
  json written;
};

const std::vector<SingleKeyCase>& SingleKeys() {
  using S = SaveManager;
  // In each row the written value differs from the fresh one; otherwise a setter that stored
  // nothing would pass the value check. The fractions, such as 12.5 and 0.75, are exact in a
  // float, so they compare equal to the JSON doubles.
  static const std::vector<SingleKeyCase> cases = {
      {"HighestLevel", PrefsType::Int, 1, [] { S::SetHighestLevel(5); }, 5},
      {"LevelToLoad", PrefsType::Text, "Level1", [] { S::SetLevelToLoad("Level4"); }, "Level4"},
      {"Coins", PrefsType::Float, 0.0, [] { S::SetCoins(12.5f); }, 12.5},
      {"RandomUnlockPercentage", PrefsType::Float, 0.0, [] { S::SetRandomUnlockPercentage(37.5f); }, 37.5},
      {"BulletUnlockShown", PrefsType::Int, 0, [] { S::SetBulletUnlockShown(2); }, 2},
      {"GoldenKeyCount", PrefsType::Int, 0, [] { S::SetGoldenKeyCount(3); }, 3},
      {"SkinsClaimed", PrefsType::Int, 0, [] { S::SetSkinsClaimed(4); }, 4},
      {"GearsClaimed", PrefsType::Int, 0, [] { S::SetGearsClaimed(6); }, 6},
      {"GearShopShowed", PrefsType::Int, 0, [] { S::SetGearShopShowed(1); }, 1},
      {"CurrentGunID", PrefsType::Int, 1, [] { S::SetCurrentGunID(9); }, 9},
      {"PistolLevel", PrefsType::Int, 1, [] { S::SetPistolLevel(3); }, 3},
      {"SniperRifleLevel", PrefsType::Int, 1, [] { S::SetSniperRifleLevel(4); }, 4},
      {"AssaultRifleLevel", PrefsType::Int, 1, [] { S::SetAssaultRifleLevel(5); }, 5},
      {"GunTutorialDone", PrefsType::Int, 0, [] { S::SetGunTutorialDone(1); }, 1},
      {"CurrentBulletID", PrefsType::Int, 1, [] { S::SetCurrentBulletID(7); }, 7},
      {"CurrentTrailID", PrefsType::Int, 1, [] { S::SetCurrentTrailID(2); }, 2},
      {"CurrentHatID", PrefsType::Int, 0, [] { S::SetCurrentHatID(3); }, 3},
      {"CurrentGlassesID", PrefsType::Int, 0, [] { S::SetCurrentGlassesID(2); }, 2},
      {"CurrentTopID", PrefsType::Int, 1, [] { S::SetCurrentTopID(5); }, 5},
      {"CurrentBottomID", PrefsType::Int, 1, [] { S::SetCurrentBottomID(4); }, 4},
      {"SkipClicked", PrefsType::Int, 0, [] { S::SetSkipClicked(1); }, 1},
      {"FirstDeath", PrefsType::Int, 0, [] { S::SetFirstDeath(1); }, 1},
      {"PlayingVIP", PrefsType::Int, 0, [] { S::SetPlayingVIP(1); }, 1},
      {"Mission1", PrefsType::Int, 0, [] { S::SetMission1(7); }, 7},
      {"Mission2", PrefsType::Int, 1, [] { S::SetMission2(8); }, 8},
      {"Mission3", PrefsType::Int, 2, [] { S::SetMission3(9); }, 9},
      {"DayCount", PrefsType::Int, -1, [] { S::SetDayCount(12); }, 12},
      {"LastMissionRefreshTime", PrefsType::Text, "", [] { S::SetLastMissionRefreshTime("42"); }, "42"},
      {"LastAdTime", PrefsType::Text, "", [] { S::SetLastAdTime("43"); }, "43"},
      {"MusicOn", PrefsType::Int, 1, [] { S::SetMusicOn(0); }, 0},
      {"SoundOn", PrefsType::Int, 1, [] { S::SetSoundOn(0); }, 0},
      {"HapticsOn", PrefsType::Int, 1, [] { S::SetHapticsOn(0); }, 0},
      {"BloodOn", PrefsType::Int, 1, [] { S::SetBloodOn(0); }, 0},
      {"FirstConsentShown", PrefsType::Int, 0, [] { S::SetFirstConsentShown(1); }, 1},
      {"AnalyticsSupportConsent", PrefsType::Int, 1, [] { S::SetAnalyticsSupportConsent(0); }, 0},
      {"AdvertisingConsent", PrefsType::Int, 1, [] { S::SetAdvertisingConsent(0); }, 0},
      {"GunNotification", PrefsType::Int, 0, [] { S::SetGunNotification(1); }, 1},
      {"BulletNotification", PrefsType::Int, 0, [] { S::SetBulletNotification(1); }, 1},
      {"LookNotification", PrefsType::Int, 0, [] { S::SetLookNotification(1); }, 1},
      {"MissionNotification", PrefsType::Int, 0, [] { S::SetMissionNotification(1); }, 1},
      {"DebugSensitivity", PrefsType::Float, 0.5, [] { S::SetDebugSensitivity(0.75f); }, 0.75},
  };
  return cases;
}

struct ListKeyCase {
  std::string property;
  // Key of an entry without its number: the list Bullets is stored as Bullet1, Bullet2 and so on.
  std::string stem;
  std::vector<int> fresh;
};

const std::vector<ListKeyCase>& ListKeys() {
  // Position i holds the entry with ID i + 1, and the length of each vector is also the expected
  // length of the list.
  static const std::vector<ListKeyCase> cases = {
      {"Bullets", "Bullet", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Hats", "Hat", {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"Glasses", "Glasses", {0, 0, 0, 0}},
      {"Tops", "Top", {1, 0, 0, 0, 0, 0, 0, 0}},
      {"Bottoms", "Bottom", {1, 0, 0, 0}},
      {"Guns", "Gun", {1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
      {"MissionProgresses", "MissionProgress", {0, 0, 0}},
      {"MissionClaimStatus", "MissionClaimStatus", {0, 0, 0}},
  };
  return cases;
}

json ReadStatic(std::string_view property) {
  const engine::StaticProperty* found = engine::TypeRegistry::Get().FindStatic("SaveManager", property);
  if (found == nullptr) {
    // ASSERT macros need a function that returns void, so the failure is recorded here and a JSON
    // null is returned, which equals none of the expected values.
    ADD_FAILURE() << "no static SaveManager." << property;
    return nullptr;
  }
  return found->read();
}

class SaveManagerTest : public progress_test::FreshStoreTest {
 protected:
  // ReadStatic looks properties up by name, so they must be registered before a test body runs.
  void SetUp() override {
    FreshStoreTest::SetUp();
    RegisterSaveManagerStatics();
  }
};

TEST_F(SaveManagerTest, EverySingleKeyHasItsTypeAndReadsItsDefaultOnAFreshInstall) {
  for (const SingleKeyCase& c : SingleKeys()) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(SaveManager::DeclaredType(c.key), c.type);
    EXPECT_EQ(ReadStatic(c.key), c.fresh);
    EXPECT_FALSE(Prefs::HasKey(c.key)) << "a read must not create the key";
  }
}

TEST_F(SaveManagerTest, EverySetterStoresUnderItsKeyWithItsType) {
  for (const SingleKeyCase& c : SingleKeys()) {
    SCOPED_TRACE(c.key);
    c.write();
    // Listing the whole store, rather than asking for the one key, shows a setter that writes a
    // second key as well.
    const std::vector<engine::PrefsEntry> all = Prefs::Store().All();
    ASSERT_EQ(all.size(), 1u) << "the setter wrote another key too";
    EXPECT_EQ(all[0].key, c.key);
    EXPECT_EQ(all[0].type, c.type);
    EXPECT_EQ(ReadStatic(c.key), c.written);
    // Without this the next round would find two entries and fail the size check.
    Prefs::DeleteAll();
  }
}

TEST_F(SaveManagerTest, AKeyHoldingAnotherTypeReadsAsTheDefault) {
  Prefs::SetString("HighestLevel", "7");
  // Not converted, although 250 would fit a float: Coins reads as 0.
  Prefs::SetInt("Coins", 250);
  Prefs::SetFloat("LevelToLoad", 2.0f);
  Prefs::SetString("Bullet2", "1");
  EXPECT_EQ(SaveManager::HighestLevel(), 1);
  EXPECT_EQ(SaveManager::Coins(), 0.0f);
  EXPECT_EQ(SaveManager::LevelToLoad(), "Level1");
  EXPECT_EQ(SaveManager::Bullets()[1], 0);
}

TEST_F(SaveManagerTest, ReadsGoToTheStoreEveryTime) {
  // This first read gives a cached value the chance to form; a getter that kept it would return 1
  // below instead of 4.
  EXPECT_EQ(SaveManager::HighestLevel(), 1);
  Prefs::Store().SetInt("HighestLevel", 4);  // behind the property's back
  EXPECT_EQ(SaveManager::HighestLevel(), 4);
  Prefs::Store().SetInt("Gun2", 1);
  EXPECT_EQ(SaveManager::Guns()[1], 1);
}

TEST_F(SaveManagerTest, EveryListReadsItsFreshEntriesAndTypesEachEntryKey) {
  for (const ListKeyCase& c : ListKeys()) {
    SCOPED_TRACE(c.property);
    EXPECT_EQ(ReadStatic(c.property), json(c.fresh));
    const int length = static_cast<int>(c.fresh.size());
    for (int id = 1; id <= length; ++id) {
      EXPECT_EQ(SaveManager::DeclaredType(c.stem + std::to_string(id)), PrefsType::Int) << id;
    }
    // IDs run from 1 to the length. For Bullets, Bullet20, Bullet0 and the plain stem are unknown,
    // and so is Bullet01: an entry has one spelling.
    EXPECT_EQ(SaveManager::DeclaredType(c.stem + std::to_string(length + 1)), std::nullopt);
    EXPECT_EQ(SaveManager::DeclaredType(c.stem + "0"), std::nullopt);
    EXPECT_EQ(SaveManager::DeclaredType(c.stem + "01"), std::nullopt);
    EXPECT_EQ(SaveManager::DeclaredType(c.stem), std::nullopt);
  }
}

TEST_F(SaveManagerTest, TheCatalogueHoldsExactlyTheGamesKeys) {
  std::set<std::string> expected;
  for (const SingleKeyCase& c : SingleKeys()) expected.insert(c.key);
  for (const ListKeyCase& c : ListKeys()) {
    // The eight lists add up to 19 + 9 + 4 + 8 + 4 + 21 + 3 + 3 = 71 keys.
    for (std::size_t id = 1; id <= c.fresh.size(); ++id) expected.insert(c.stem + std::to_string(id));
  }
  const std::vector<std::string> declared = SaveManager::DeclaredKeys();
  EXPECT_EQ(std::set<std::string>(declared.begin(), declared.end()), expected);
  // The set drops duplicates, so the comparison above cannot see a key declared twice; the plain
  // count can.
  EXPECT_EQ(declared.size(), expected.size()) << "a key is declared twice";
  EXPECT_EQ(SaveManager::DeclaredType("Level"), std::nullopt);
  EXPECT_EQ(SaveManager::DeclaredType("highestlevel"), std::nullopt);
  EXPECT_EQ(SaveManager::DeclaredType(""), std::nullopt);
}

TEST_F(SaveManagerTest, ItemCountsSizeTheListsAndAreReadableByScenarios) {
  EXPECT_EQ(ReadStatic("bulletSkinCount"), 19);
  EXPECT_EQ(ReadStatic("hatSkinCount"), 9);
  EXPECT_EQ(ReadStatic("glassesSkinCount"), 4);
  EXPECT_EQ(ReadStatic("topSkinCount"), 8);
  EXPECT_EQ(ReadStatic("bottomSkinCount"), 4);
  EXPECT_EQ(ReadStatic("gunSkinCount"), 21);
  EXPECT_EQ(SaveManager::Bullets().size(), 19u);
  EXPECT_EQ(SaveManager::Hats().size(), 9u);
  EXPECT_EQ(SaveManager::Glasses().size(), 4u);
  EXPECT_EQ(SaveManager::Tops().size(), 8u);
  EXPECT_EQ(SaveManager::Bottoms().size(), 4u);
  EXPECT_EQ(SaveManager::Guns().size(), 21u);
}

TEST_F(SaveManagerTest, OwningAnItemWritesTheKeyOfItsId) {
  std::vector<int> bullets = SaveManager::Bullets();
  bullets[4] = 1;
  SaveManager::SetBullets(bullets);
  // The fallback -7 is stored nowhere, so getting it back would mean the key is missing. The whole
  // list is written, which is why Bullet19 holds a stored 0.
  EXPECT_EQ(Prefs::GetInt("Bullet5", -7), 1);
  EXPECT_EQ(Prefs::GetInt("Bullet1", -7), 1);
  EXPECT_EQ(Prefs::GetInt("Bullet19", -7), 0);
  EXPECT_FALSE(Prefs::HasKey("Bullet0"));
  EXPECT_FALSE(Prefs::HasKey("Bullet20"));
  EXPECT_EQ(SaveManager::Bullets()[4], 1);
}

TEST_F(SaveManagerTest, ALongerListStoresOnlyTheListsLength) {
  // Glasses has four entries, so the last two of these six are dropped.
  SaveManager::SetGlasses({1, 0, 1, 1, 1, 1});
  EXPECT_EQ(SaveManager::Glasses(), (std::vector<int>{1, 0, 1, 1}));
  EXPECT_FALSE(Prefs::HasKey("Glasses5"));
  EXPECT_FALSE(Prefs::HasKey("Glasses6"));
}

TEST_F(SaveManagerTest, AShorterListStoresWhatItHasAndLeavesTheRestAsStored) {
  SaveManager::SetHats({0, 0, 0, 1, 1, 1, 1, 1, 1});
  SaveManager::SetHats({1, 1});
  // Hat1 and Hat2 come from the second call, the rest from the first: Hat3 keeps its 0 and Hat4
  // its 1.
  EXPECT_EQ(SaveManager::Hats(), (std::vector<int>{1, 1, 0, 1, 1, 1, 1, 1, 1}));
  SaveManager::SetTops({});
  EXPECT_EQ(SaveManager::Tops(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
  // Tops reads the same whether the defaults were stored or nothing was, so the missing key is
  // what shows that an empty list writes nothing.
  EXPECT_FALSE(Prefs::HasKey("Top1"));
}

TEST_F(SaveManagerTest, MissionProgressEntriesAreCounts) {
  // Entries here are not limited to 0 and 1, as 3 and 12 come back unchanged.
  SaveManager::SetMissionProgresses({3, 0, 12});
  EXPECT_EQ(Prefs::GetInt("MissionProgress3"), 12);
  EXPECT_EQ(SaveManager::MissionProgresses(), (std::vector<int>{3, 0, 12}));
}

TEST_F(SaveManagerTest, ATimeStampThatIsNotANumberReadsBackAsItsText) {
  SaveManager::SetLastAdTime("yesterday");
  EXPECT_EQ(SaveManager::LastAdTime(), "yesterday");
  // The setter does not check the text; a caller finds out when ParseTimeStamp gives no value.
  EXPECT_EQ(SaveManager::ParseTimeStamp(SaveManager::LastAdTime()), std::nullopt);
}

}  // namespace
}  // namespace Torvex
