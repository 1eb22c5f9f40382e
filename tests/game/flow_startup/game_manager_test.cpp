// The app-wide GameManager: the first-open flag, one live copy kept across loads, and every developer
// reset, called the way a developer button calls it.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/game_manager.h"
#include "game/progress/save_manager.h"
#include "tests/game/flow_startup/startup_test_support.h"

namespace {

using Torvex::GameManager;
using Torvex::SaveManager;

// Checks the app-wide manager through its effects on shared static state: firstOpen, the live
// instance and the values SaveManager stores. AddGameManager builds a manager in the test world,
// and the reset test fills the store with PlayedProfile before calling an operation by name and
// reading the values back. The unlock test also counts the store's write records in the trace, so
// it depends on clearing that trace right before the call.
class GameManagerTest : public startup_test::StartupTest {
 protected:
  GameManager& AddGameManager(const std::string& name = "App") {
    return world->CreateObject(name).AddComponent<GameManager>();
  }

  // A well-played profile: every value away from its fresh-install default.
  static void PlayedProfile() {
    SaveManager::SetHighestLevel(12);
    SaveManager::SetLevelToLoad("Level12");
    SaveManager::SetCoins(500);
    // Owning all guns means a reset has to clear entries, not just leave them: only indexes 0, 7
    // and 14 may still be 1 afterwards.
    SaveManager::SetGuns(std::vector<int>(SaveManager::gunSkinCount, 1));
    SaveManager::SetCurrentGunID(5);
    SaveManager::SetPistolLevel(4);
    SaveManager::SetSniperRifleLevel(3);
    SaveManager::SetAssaultRifleLevel(2);
    SaveManager::SetMissionProgresses({3, 4, 5});
    SaveManager::SetMissionClaimStatus({1, 1, 0});
    SaveManager::SetMission1(7);
    SaveManager::SetHats(std::vector<int>(SaveManager::hatSkinCount, 1));
    SaveManager::SetMusicOn(0);
    SaveManager::SetGunNotification(1);
  }
};

TEST_F(GameManagerTest, EveryCopySetsFirstOpenButOnlyTheFirstStays) {
  // The flag is static and may still hold a value from an earlier test, so it is cleared first; a
  // true value below can then come only from the new component.
  GameManager::firstOpen = false;
  GameManager& first = AddGameManager();
  EXPECT_TRUE(GameManager::firstOpen);
  EXPECT_EQ(GameManager::instance.Get(), &first);
  EXPECT_EQ(first.gameObject().sceneId(), engine::kPersistentScene);

  GameManager::firstOpen = false;  // the level flow has shown the title
  // The Ref tests false once its object is gone, so the removal can be checked after the frame
  // without touching a dead object.
  engine::Ref<engine::GameObject> second = &AddGameManager("App (again)").gameObject();
  EXPECT_TRUE(GameManager::firstOpen) << "a second copy still marks a first open";
  Frames(1);
  EXPECT_FALSE(second) << "the second copy removed itself";
  EXPECT_EQ(GameManager::instance.Get(), &first);
}

TEST_F(GameManagerTest, DeveloperResetsWriteThroughTheProgressStore) {
  struct Case {
    const char* operation;
    std::function<void()> check;
  };
  const std::vector<int> freshGuns = [] {
    std::vector<int> guns(SaveManager::gunSkinCount, 0);
    guns[0] = guns[7] = guns[14] = 1;  // the first gun of each category
    return guns;
  }();
  // Each check covers both sides of a reset: the values it must change and at least one that must
  // survive, such as the 500 coins after ResetLevels.
  const Case cases[] = {
      {"ResetLevels",
       [] {
         EXPECT_EQ(SaveManager::HighestLevel(), 1);
         EXPECT_EQ(SaveManager::LevelToLoad(), "Level1");
         EXPECT_EQ(SaveManager::Coins(), 500);
       }},
      {"ResetCoins",
       [] {
         EXPECT_EQ(SaveManager::Coins(), 0);
         EXPECT_EQ(SaveManager::HighestLevel(), 12);
       }},
      {"ResetGuns",
       [&] {
         EXPECT_EQ(SaveManager::Guns(), freshGuns);
         EXPECT_EQ(SaveManager::CurrentGunID(), 1);
         EXPECT_EQ(SaveManager::PistolLevel(), 1);
         EXPECT_EQ(SaveManager::SniperRifleLevel(), 1);
         EXPECT_EQ(SaveManager::AssaultRifleLevel(), 1);
         EXPECT_EQ(SaveManager::Coins(), 500);
       }},
      {"ResetMission",
       [] {
         EXPECT_EQ(SaveManager::MissionProgresses(), (std::vector<int>{0, 0, 0}));
         EXPECT_EQ(SaveManager::MissionClaimStatus(), (std::vector<int>{0, 0, 0}));
         EXPECT_EQ(SaveManager::Mission1(), 0);
         EXPECT_EQ(SaveManager::HighestLevel(), 12);
       }},
      {"ResetAll",
       [&] {
         EXPECT_EQ(SaveManager::HighestLevel(), 1);
         EXPECT_EQ(SaveManager::Coins(), 0);
         EXPECT_EQ(SaveManager::Guns(), freshGuns);
         EXPECT_EQ(SaveManager::Mission1(), 0);
         EXPECT_EQ(SaveManager::Hats(), std::vector<int>(SaveManager::hatSkinCount, 0));
         // Settings and badges are the player's, not progress.
         EXPECT_EQ(SaveManager::MusicOn(), 0);
         EXPECT_EQ(SaveManager::GunNotification(), 1);
       }},
  };
  GameManager& manager = AddGameManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // The profile is refilled for each case because the resets share one store. Without it
    // ResetLevels would leave the level at 1 and the ResetCoins check for level 12 would fail.
    PlayedProfile();
    engine::InvokeOperation(manager, c.operation, nullptr);
    c.check();
  }
}

TEST_F(GameManagerTest, UnlockAllSkinsOwnsEveryCosmeticButNoGun) {
  GameManager& manager = AddGameManager();
  SaveManager::SetBullets({1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Drops the records of the setup, so the SetBullets call above adds nothing to the writes
  // counted at the end.
  trace.records.clear();

  engine::InvokeOperation(manager, "UnlockAllSkins", nullptr);

  EXPECT_EQ(SaveManager::Bullets(), std::vector<int>(19, 1));
  EXPECT_EQ(SaveManager::Hats(), std::vector<int>(9, 1));
  EXPECT_EQ(SaveManager::Glasses(), std::vector<int>(4, 1));
  EXPECT_EQ(SaveManager::Tops(), std::vector<int>(8, 1));
  EXPECT_EQ(SaveManager::Bottoms(), std::vector<int>(4, 1));
  EXPECT_EQ(SaveManager::Guns()[1], 0) << "guns are not touched";

  // Written back list by list: bullets, hats, glasses, tops, bottoms; nothing else.
  std::vector<std::string> order;
  // Cutting trailing digits and merging equal neighbours turns keys such as Bullet0, Bullet1, Hat0
  // into Bullet, Hat. A list written in two separate runs would appear twice and fail the
  // comparison.
  for (const auto& r : trace.Of("pref")) {
    std::string key = r.fields.at("key").get<std::string>();
    while (!key.empty() && std::isdigit(static_cast<unsigned char>(key.back()))) key.pop_back();
    if (order.empty() || order.back() != key) order.push_back(key);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Bullet", "Hat", "Glasses", "Top", "Bottom"}));
  // 44 writes, one per entry, so the two bullets already owned are written again as well.
  EXPECT_EQ(trace.Of("pref").size(), 19u + 9u + 4u + 8u + 4u);
}

}  // namespace
