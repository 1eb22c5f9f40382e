/*
 * Calls SaveManager resets by their registered names while a recorder captures the preference
 * writes, and compares these with hand-built lists, order included. The bigger expected lists are
 * joined from the smaller ones, up to the list for ResetAll, so one changed key shows in each
 * reset that contains it. Further tests begin with a store full of other values and check the
 * stored types, the values read afterwards and the keys a reset must leave alone.
 */
#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/reflect.h"
#include "engine/prefs/prefs.h"
#include "game/progress/save_manager.h"
#include "progress_test_support.h"

namespace Torvex {
namespace {

using engine::Prefs;
using nlohmann::json;
using progress_test::PrefWrite;
using Writes = std::vector<PrefWrite>;

// The writes of a list reset: `stem`1 to `stem`N with the given owned IDs set to 1.
Writes ListWrites(const std::string& stem, int length, std::initializer_list<int> owned = {}) {
  // ListWrites("Top", 8, {1}) gives Top1 = 1 and then Top2 to Top8 = 0. IDs start at 1, and an
  // entry that is not owned is still written, as 0.
  Writes writes;
  for (int id = 1; id <= length; ++id) {
    const bool isOwned = std::find(owned.begin(), owned.end(), id) != owned.end();
    writes.push_back({stem + std::to_string(id), isOwned ? 1 : 0});
  }
  return writes;
}

Writes Concat(std::initializer_list<Writes> parts) {
  Writes all;
  for (const Writes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// These lists are built from top to bottom when the program starts, so a list has to stand above
// those that join it in.
const Writes kResetLevel = {{"HighestLevel", 1}, {"LevelToLoad", "Level1"}};
// JSON numbers compare by value, so an integer 0 would match this 0.0 too; the stored type is
// checked separately, in the fresh-install test.
const Writes kResetCoins = {{"Coins", 0.0}};
const Writes kResetRandomUnlock = {{"RandomUnlockPercentage", 0.0}};
const Writes kResetHats = Concat({ListWrites("Hat", 9), {{"CurrentHatID", 0}}});
const Writes kResetGlasses = Concat({ListWrites("Glasses", 4), {{"CurrentGlassesID", 0}}});
// Tops, bottoms, bullets and guns reset to item 1 owned and selected, whereas hats and glasses
// reset to nothing owned and ID 0.
const Writes kResetTop = Concat({ListWrites("Top", 8, {1}), {{"CurrentTopID", 1}}});
const Writes kResetBottom = Concat({ListWrites("Bottom", 4, {1}), {{"CurrentBottomID", 1}}});
const Writes kResetBullet = Concat({ListWrites("Bullet", 19, {1}), {{"CurrentBulletID", 1}}});
const Writes kResetGuns = Concat({ListWrites("Gun", 21, {1, 8, 15}), {{"CurrentGunID", 1}}});
// Kept apart from kResetGuns: ResetAllSkins covers the levels, ResetGuns does not.
const Writes kResetGunLevels = {{"PistolLevel", 1}, {"SniperRifleLevel", 1}, {"AssaultRifleLevel", 1}};
const Writes kResetAllSkins =
    Concat({kResetHats, kResetGlasses, kResetTop, kResetBottom, kResetBullet, kResetGuns, kResetGunLevels});
const Writes kResetMissionProgresses = ListWrites("MissionProgress", 3);
const Writes kResetMissionClaimStatus = ListWrites("MissionClaimStatus", 3);
const Writes kResetAllMissions = Concat(
    {kResetMissionProgresses, kResetMissionClaimStatus, {{"Mission1", 0}, {"Mission2", 1}, {"Mission3", 2}}});
// Keys such as CurrentTrailID and DayCount appear in no smaller list, so of these resets just
// ResetAll writes them.
const Writes kResetAll = Concat(
    {kResetLevel,
     kResetCoins,
     kResetRandomUnlock,
     {{"CurrentTrailID", 1}, {"BulletUnlockShown", 0}, {"GoldenKeyCount", 0}},
     kResetAllSkins,
     {{"SkinsClaimed", 0}, {"GearsClaimed", 0}, {"GearShopShowed", 0}, {"FirstDeath", 0}, {"PlayingVIP", 0}},
     kResetAllMissions,
     {{"DayCount", -1}, {"LastMissionRefreshTime", ""}, {"GunTutorialDone", 0}}});

struct ResetCase {
  const char* name;
  const Writes* expected;
};

const ResetCase kResets[] = {
    {"ResetLevel", &kResetLevel},
    {"ResetCoins", &kResetCoins},
    {"ResetRandomUnlockProgress", &kResetRandomUnlock},
    {"ResetHats", &kResetHats},
    {"ResetGlasses", &kResetGlasses},
    {"ResetTop", &kResetTop},
    {"ResetBottom", &kResetBottom},
    {"ResetBullet", &kResetBullet},
    {"ResetGuns", &kResetGuns},
    {"ResetGunLevels", &kResetGunLevels},
    {"ResetAllSkins", &kResetAllSkins},
    {"ResetMissionProgresses", &kResetMissionProgresses},
    {"ResetMissionClaimStatus", &kResetMissionClaimStatus},
    {"ResetAllMissions", &kResetAllMissions},
    {"ResetAll", &kResetAll},
};

class SaveManagerResetTest : public progress_test::FreshStoreTest {
 protected:
  void SetUp() override {
    FreshStoreTest::SetUp();
    RegisterSaveManagerStatics();
  }

  // An unknown name ends this function but not the calling test, which carries on with nothing
  // reset.
  static void Call(const char* reset) {
    const std::function<void()>* call = engine::TypeRegistry::Get().FindStaticOperation("SaveManager", reset);
    ASSERT_NE(call, nullptr) << reset;
    (*call)();
  }
};

TEST_F(SaveManagerResetTest, EachResetWritesItsKeysInOrder) {
  for (const ResetCase& reset : kResets) {
    SCOPED_TRACE(reset.name);
    // One recorder per round: its destructor clears the sink, so the old one must be gone before
    // the next is created.
    progress_test::PrefWriteRecorder recorder;
    Call(reset.name);
    // The resets run one after another on the same store, so a key has to be written even when it
    // already holds the reset value.
    EXPECT_EQ(recorder.writes, *reset.expected);
  }
}

TEST_F(SaveManagerResetTest, ResetsStoreWhatAFreshInstallReadsWithTheDeclaredTypes) {
  // Start from a well-played profile: every declared key written with something else.
  for (const std::string& key : SaveManager::DeclaredKeys()) {
    // 77 differs from every value a reset writes, so a leftover is easy to see. A declared key has
    // a type, so the optional can be dereferenced.
    switch (*SaveManager::DeclaredType(key)) {
      case engine::PrefsType::Int:
        Prefs::SetInt(key, 77);
        break;
      case engine::PrefsType::Float:
        Prefs::SetFloat(key, 77.5f);
        break;
      case engine::PrefsType::Text:
        Prefs::SetString(key, "77");
        break;
    }
  }
  progress_test::PrefWriteRecorder recorder;
  Call("ResetAll");
  for (const PrefWrite& write : recorder.writes) {
    SCOPED_TRACE(write.key);
    std::optional<engine::PrefsType> declared = SaveManager::DeclaredType(write.key);
    ASSERT_TRUE(declared.has_value());
    // Read from the store itself, since a getter gives the default for a key of the wrong type:
    // Coins stored as an integer would still read 0 and look correct.
    const std::vector<engine::PrefsEntry> all = Prefs::Store().All();
    auto entry = std::find_if(all.begin(), all.end(), [&](const auto& e) { return e.key == write.key; });
    ASSERT_NE(entry, all.end());
    EXPECT_EQ(entry->type, *declared);
  }
  // The reset profile reads as a fresh one for every key ResetAll touches.
  EXPECT_EQ(SaveManager::HighestLevel(), 1);
  EXPECT_EQ(SaveManager::Coins(), 0.0f);
  EXPECT_EQ(SaveManager::Guns(),
            (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(SaveManager::Mission3(), 2);
  EXPECT_EQ(SaveManager::DayCount(), -1);
  EXPECT_EQ(SaveManager::LastMissionRefreshTime(), "");
}

TEST_F(SaveManagerResetTest, ResetAllLeavesSettingsConsentAndBadgesAlone) {
  const std::vector<std::string> kept = {"MusicOn",
                                         "SoundOn",
                                         "HapticsOn",
                                         "BloodOn",
                                         "FirstConsentShown",
                                         "AnalyticsSupportConsent",
                                         "AdvertisingConsent",
                                         "SkipClicked",
                                         "GunNotification",
                                         "BulletNotification",
                                         "LookNotification",
                                         "MissionNotification"};
  // 5 is not the default of any of these keys, so a reset to the default would show.
  for (const std::string& key : kept) Prefs::SetInt(key, 5);
  SaveManager::SetMusicOn(0);  // the player switched the music off
  // These two are not integers, so they are set through their own setters instead of the loop. The
  // trail and tutorial keys after them are the opposite case: ResetAll must overwrite them.
  SaveManager::SetDebugSensitivity(0.9f);
  SaveManager::SetLastAdTime("638000000000000000");
  SaveManager::SetCurrentTrailID(4);
  SaveManager::SetGunTutorialDone(1);

  progress_test::PrefWriteRecorder recorder;
  SaveManager::ResetAll();

  for (const PrefWrite& write : recorder.writes) {
    EXPECT_EQ(std::find(kept.begin(), kept.end(), write.key), kept.end()) << write.key << " was written";
    EXPECT_NE(write.key, "DebugSensitivity");
    EXPECT_NE(write.key, "LastAdTime");
  }
  EXPECT_EQ(SaveManager::MusicOn(), 0);
  EXPECT_EQ(SaveManager::SkipClicked(), 5);
  EXPECT_EQ(SaveManager::DebugSensitivity(), 0.9f);
  EXPECT_EQ(SaveManager::LastAdTime(), "638000000000000000");
  EXPECT_EQ(SaveManager::CurrentTrailID(), 1);
  EXPECT_EQ(SaveManager::GunTutorialDone(), 0);
}

TEST_F(SaveManagerResetTest, ResettingGunsLeavesTheGunLevels) {
  SaveManager::SetPistolLevel(4);
  SaveManager::SetSniperRifleLevel(5);
  SaveManager::SetAssaultRifleLevel(6);
  SaveManager::SetGuns(std::vector<int>(21, 1));
  SaveManager::SetCurrentGunID(12);
  SaveManager::ResetGuns();
  // Index 1 is gun 2, owned before the reset and not among the three starting guns.
  EXPECT_EQ(SaveManager::Guns()[1], 0);
  EXPECT_EQ(SaveManager::CurrentGunID(), 1);
  EXPECT_EQ(SaveManager::PistolLevel(), 4);
  EXPECT_EQ(SaveManager::SniperRifleLevel(), 5);
  EXPECT_EQ(SaveManager::AssaultRifleLevel(), 6);
}

}  // namespace
}  // namespace Torvex
