// The reward screens after a win: the golden chest (opening order decides the reward, the best item
// chosen, shown and granted once, the keys spent), the key carrier, and the briefcase offer.
#include <set>
#include <string>
#include <vector>

#include "engine/physics/physics_types.h"
#include "game/rewards/briefcase.h"
#include "game/rewards/golden_chest_canvas.h"
#include "game/rewards/golden_chest_rewards.h"
#include "game/rewards/golden_key_handler.h"
#include "game/world/enemy_controller.h"
#include "game/world/level_kinds_types.h"
#include "tests/game/shops/shops_test_support.h"
#include "tests/game/world/world_test_support.h"

namespace {

using shops_test::Item;
using shops_test::Kind;
using Torvex::MissionObj;
using Torvex::SaveManager;

// Builds the reward screens object by object in a test world, runs a frame so that they start,
// presses them as a player would, then reads back the saved values, the analytics events and the
// traced spawns. The chest and the briefcase share one win template, and its spawn shows that a
// closed screen hands over to the next. Level, coins and keys are saved before a screen is opened.
// A test that has to wait for a video calls StartAds first; without it a chest's video pays at
// once and the briefcase offer does nothing.
class RewardScreensTest : public result_screens_test::ResultScreenTest {
 protected:
  void SetUp() override {
    ResultScreenTest::SetUp();
    Torvex::RegisterLevelKindsTypes();
    win = level_test::MakeTemplate("screens/WinCanvas", {{"name", "WinCanvas"}});
  }

  // The screen is wired by hand inside one batch, which stays open until the return, so the fields
  // are all filled before it closes. Callers run a frame before they read the chosen item or press
  // a slot. The default empty pool holds no item to give, so the test that uses it stops after two
  // openings.
  Torvex::GoldenChestCanvas& OpenChest(Torvex::golden_chest::ItemPool pool = {}) {
    engine::World::Batch batch(*world);
    engine::GameObject& screen = world->CreateObject("GoldenChestCanvas");
    auto& chest = screen.AddComponent<Torvex::GoldenChestCanvas>();
    chest.winCanvas = win;
    chest.possibleBestItems = std::move(pool);
    chest.bestItemIcon = &Child(screen, "BestItemIcon").AddComponent<engine::Image>();
    chest.nameDisplay = &TextChild(screen, "Name");
    chest.perkDisplay = &TextChild(screen, "Perk");
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& slotObject = Child(screen, "Chest" + std::to_string(i + 1));
      auto& slot = slotObject.AddComponent<Torvex::GoldenChestSlot>();
      slot.lockedChest = &Child(slotObject, "Locked");
      slot.unlockedChest = &Child(slotObject, "Unlocked", false);
      slot.getText = &Child(slotObject, "Get");
      slot.adsIcon = &Child(slotObject, "Ads", false);
      slot.coinIcon = &Child(slotObject, "Coin", false);
      slot.coinText = &TextChild(slotObject, "CoinText");
      slot.skinIcon = &Child(slotObject, "Skin", false);
      // The best item's picture is set on this image as well as on bestItemIcon, and the tests
      // read it back from here.
      slot.skinIcon->AddComponent<engine::Image>();
      chest.chestSlots.emplace_back(&slot);
    }
    return chest;
  }

  // The recorder takes the place of the global mission manager, so this has to run before the
  // openings whose mission events a test compares.
  world_test::RecordingMissions& AddMissions() {
    auto& missions = world->CreateObject("MissionManager").AddComponent<world_test::RecordingMissions>();
    Torvex::MissionManager::instance = &missions;
    return missions;
  }
  // Opens the three chests in slot order (no ad manager: each video pays at once).
  static void OpenAll(Torvex::GoldenChestCanvas& chest) {
    // In this order the last slot is the third opening, so it is the one that gives the best item.
    for (const auto& slot : chest.chestSlots) slot->UnlockChest();
  }

  std::shared_ptr<const engine::Template> win;
};

TEST_F(RewardScreensTest, TheOpeningOrderDecidesTheRewardNotTheSlot) {
  SaveManager::SetGoldenKeyCount(1);
  SaveManager::SetCoins(100);
  // 14 is below 20, so the pick is certain: the pool's first entry, the Top Hat. The analytics
  // event carries one level less, 13.
  SaveManager::SetHighestLevel(14);
  auto& missions = AddMissions();
  auto& chest = OpenChest({Item(Kind::Hat, 4, "Top Hat"), Item(Kind::Bullet, 3, "Hornet")});
  Frames(1);
  auto slot = [&](int i) -> Torvex::GoldenChestSlot& {
    return *chest.chestSlots[static_cast<std::size_t>(i)];
  };

  // The last slot first: free, 150 coins; every other chest now shows the video mark.
  slot(2).UnlockChest();
  // 100 saved + 150 for the first opening = 250, although this slot is the last in the row.
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 250);
  EXPECT_EQ(slot(2).coinText->text, "x150");
  EXPECT_TRUE(slot(2).unlockedChest->activeSelf());
  EXPECT_FALSE(slot(2).lockedChest->activeSelf());
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(slot(i).getText->activeSelf());
    EXPECT_TRUE(slot(i).adsIcon->activeSelf());
  }
  slot(2).UnlockChest();  // pressed again: nothing
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 250);
  EXPECT_EQ(SaveManager::GoldenKeyCount(), 0) << "the first opening spends the key";

  // No ad manager: a video's reward comes at once. The first slot, opened second, pays 750.
  slot(0).UnlockChest();
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 1000);
  EXPECT_EQ(slot(0).coinText->text, "x750");
  // The middle one, opened third, is the best item.
  slot(1).UnlockChest();
  // The third opening gives an item instead of coins, so the balance stays at 250 + 750 = 1000.
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 1000);
  EXPECT_TRUE(slot(1).skinIcon->activeSelf());
  EXPECT_FALSE(slot(1).coinIcon->activeSelf());
  EXPECT_FALSE(slot(1).coinText->gameObject().activeSelf());
  EXPECT_EQ(chest.unlockedChest, 3);
  // The best item (below level 20 the pool's first entry): owned, worn, counted and reported once.
  EXPECT_TRUE(SaveManager::Hats()[3]);
  EXPECT_EQ(SaveManager::CurrentHatID(), 4);
  EXPECT_EQ(SaveManager::GearsClaimed(), 1);
  EXPECT_EQ(missions.events, std::vector<MissionObj::MissionType>{MissionObj::MissionType::UnlockGearRV});
  const auto claims = Analytics("gear_claimed");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].at("params"), (nlohmann::json{{"purchase_type", "rv"},
                                                    {"Name", "Top Hat"},
                                                    {"Type", "Hat"},
                                                    {"total_gears_claimed", 1},
                                                    {"fb_level", 13}}));
  // Every chest pressed again, and the screen told of another opening: nothing more is paid.
  for (int i = 0; i < 3; ++i) slot(i).UnlockChest();
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 1000);
  EXPECT_EQ(SaveManager::GearsClaimed(), 1);

  chest.CloseCanvas();
  // The screen is looked up only after a frame has run, so that its removal has taken effect.
  Frames(1);
  EXPECT_EQ(SaveManager::GoldenKeyCount(), 0);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 1);
  EXPECT_EQ(world->Find<Torvex::GoldenChestCanvas>(), nullptr);
}

TEST_F(RewardScreensTest, TheBestItemIsTheFirstEntryBelowLevelTwentyThenARandomOneNotOwned) {
  auto sprite = std::make_shared<engine::Sprite>();
  // A copy of the test item, because the sprite is put on it afterwards. The other pool entries
  // have no picture set here.
  auto pictured =
      std::make_shared<Torvex::ShopListItemObj>(*Item(Kind::Bullet, 9, "Comet", "+15% BULLET SPEED"));
  pictured->sprite = sprite;
  const Torvex::golden_chest::ItemPool pool = {
      pictured,           Item(Kind::Trail, 2),   Item(Kind::Top, 3),
      Item(Kind::Hat, 5), Item(Kind::Glasses, 2), Item(Kind::Bullet, 6)};
  std::vector<int> hats = SaveManager::Hats();
  // Hat id 5 sits at index 4; in the same way bullet id 9 sits at index 8 below.
  hats[4] = 1;  // the hat is owned
  SaveManager::SetHats(hats);
  std::vector<int> bullets = SaveManager::Bullets();
  bullets[8] = 1;  // so is the first entry
  SaveManager::SetBullets(bullets);

  // Level 19: the first entry, owned or not; it and every chest's prize picture show it.
  SaveManager::SetHighestLevel(19);
  auto& early = OpenChest(pool);
  Frames(1);
  // Compares addresses: the chest must hold the very object from the pool, not an equal copy.
  ASSERT_EQ(early.bestItem(), pictured.get());
  EXPECT_EQ(early.nameDisplay->text, "Comet");
  EXPECT_EQ(early.perkDisplay->text, "+15% BULLET SPEED");
  EXPECT_EQ(early.bestItemIcon->sprite, sprite);
  EXPECT_EQ(early.bestItemIcon->transform().localScale(), (engine::Vec3{1, 1, 1}))
      << "a bullet fills its frame";
  for (const auto& slot : early.chestSlots)
    EXPECT_EQ(slot->skinIcon->GetComponent<engine::Image>()->sprite, sprite);
  world->Destroy(early.gameObject());
  Frames(1);

  // From level 20: only the glasses or the second bullet (not owned, a kind the chest gives).
  SaveManager::SetHighestLevel(20);
  std::set<int> chosen;
  // One screen makes one pick, so each draw needs a new screen, and the old one is destroyed and a
  // frame run before the next. If both candidates are equally likely, 24 draws miss one of them
  // about once in 8 million runs (2 / 2^24).
  for (int i = 0; i < 24; ++i) {
    auto& chest = OpenChest(pool);
    Frames(1);
    ASSERT_NE(chest.bestItem(), nullptr);
    // Bullet 9 and hat 5 are out because they are owned. The trail and the top must not come up
    // either, although this test never marks them as owned.
    const Kind kind = chest.bestItem()->listItemType;
    EXPECT_TRUE(kind == Kind::Glasses || (kind == Kind::Bullet && chest.bestItem()->id == 6))
        << static_cast<int>(kind);
    if (kind == Kind::Glasses) {
      EXPECT_FLOAT_EQ(chest.bestItemIcon->transform().localScale().x, 0.7f) << "a wearable is drawn smaller";
    }
    chosen.insert(static_cast<int>(kind));
    world->Destroy(chest.gameObject());
    Frames(1);
  }
  EXPECT_EQ(chosen.size(), 2u) << "both candidates come up";
}

TEST_F(RewardScreensTest, WhenEverythingIsOwnedTheBestItemIsGrantedAgainAndATrailGivesNothing) {
  SaveManager::SetHighestLevel(25);
  // With every bullet owned, the pool's only entry is no longer a new item. At level 25 the
  // first-entry rule does not apply, so this reaches the fallback that grants an owned item again.
  SaveManager::SetBullets(std::vector<int>(SaveManager::bulletSkinCount, 1));
  // Starts from another bullet, so that the change to 7 proves the item was put on.
  SaveManager::SetCurrentBulletID(1);
  auto& missions = AddMissions();
  auto& chest = OpenChest({Item(Kind::Bullet, 7, "Lucky Clover")});
  Frames(1);
  OpenAll(chest);
  EXPECT_EQ(SaveManager::CurrentBulletID(), 7) << "worn";
  EXPECT_EQ(SaveManager::SkinsClaimed(), 1) << "and counted again";
  EXPECT_EQ(missions.events, std::vector<MissionObj::MissionType>{MissionObj::MissionType::UnlockBulletRV});
  const auto claims = Analytics("SkinClaimed");
  ASSERT_EQ(claims.size(), 1u);
  EXPECT_EQ(claims[0].at("params"), (nlohmann::json{{"SkinName", "Lucky Clover"},
                                                    {"fb_level", 24},
                                                    {"purchase_type", "rv"},
                                                    {"total_skins_claimed", 1}}));
  world->Destroy(chest.gameObject());
  Frames(1);

  // A pool whose pick is a trail: the third chest opens and gives nothing.
  SaveManager::SetHighestLevel(5);
  // Level 5 takes the first entry even though it is a trail and a hat stands behind it; the pick
  // does not move on to the hat.
  auto& trail = OpenChest({Item(Kind::Trail, 2), Item(Kind::Hat, 3)});
  Frames(1);
  OpenAll(trail);
  EXPECT_EQ(trail.unlockedChest, 3);
  EXPECT_EQ(SaveManager::GearsClaimed(), 0);
  // Still the 1 from the bullet above: the trail adds to neither counter, is not worn (the current
  // trail stays 1) and reports no mission event.
  EXPECT_EQ(SaveManager::SkinsClaimed(), 1);
  EXPECT_EQ(SaveManager::CurrentTrailID(), 1);
  EXPECT_EQ(missions.events.size(), 1u);
}

TEST_F(RewardScreensTest, AChestThatCostsAVideoStaysClosedUntilTheVideoPays) {
  StartAds();
  SaveManager::SetGoldenKeyCount(2);
  auto& chest = OpenChest();
  Frames(1);
  chest.chestSlots[0]->UnlockChest();
  // This test never sets the coins, so the video's 750 is measured from the balance after the free
  // chest.
  const float afterFree = SaveManager::Coins();
  chest.chestSlots[1]->UnlockChest();
  EXPECT_FALSE(chest.chestSlots[1]->unlocked) << "the video is still playing";
  // The press returns before the reward, so the world is stepped until the slot opens; running
  // into the limit of 3 fails the test.
  ASSERT_TRUE(StepUntil([&] { return chest.chestSlots[1]->unlocked; }, 3));
  EXPECT_FLOAT_EQ(SaveManager::Coins(), afterFree + 750);
  const auto clicks = Analytics("rv_click");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].at("params").at("placement_type"), "golden_key");
  EXPECT_EQ(Analytics("rv_complete").size(), 1u);
  EXPECT_EQ(ads->timerResets, 0) << "the chest does not restart the interstitial cool-down";
  // Leaving after two chests keeps nothing of the keys.
  chest.CloseCanvas();
  // The test began with 2 keys, so taking a single key would leave 1 here.
  EXPECT_EQ(SaveManager::GoldenKeyCount(), 0);
}

TEST_F(RewardScreensTest, KillingAKeyCarrierAddsOneKeyAndTheKeyVanishes) {
  Torvex::RegisterWorldTypes();
  engine::RegisterPhysicsTypes();
  // Without gravity the two characters stay where they were placed while the frame runs.
  engine::PhysicsWorld::Of(*world).SetGravity({0, 0, 0});
  std::vector<world_test::Character> parts;
  auto& carrier = world_test::BuildCharacter<Torvex::EnemyController>(*world, parts, "Carrier", {0, 0, 10});
  auto& other = world_test::BuildCharacter<Torvex::EnemyController>(*world, parts, "Plain", {3, 0, 10});
  engine::GameObject& key = world->CreateObject("Key", &carrier.gameObject());
  auto& handler = carrier.gameObject().AddComponent<Torvex::GoldenKeyHandler>();
  handler.goldenKey = &key;
  engine::GameObject& otherKey = world->CreateObject("Key", &other.gameObject());
  auto& noKey = other.gameObject().AddComponent<Torvex::GoldenKeyHandler>();
  noKey.goldenKey = &otherKey;
  // Set before the first frame, in which the handler hides the key of an enemy that carries none.
  noKey.hasKey = false;
  Frames(1);
  EXPECT_TRUE(key.activeSelf());
  EXPECT_FALSE(otherKey.activeSelf());
  // The plain enemy dies first, while the count is still 0, so a key wrongly given for it cannot
  // be mistaken for the carrier's.
  other.Die({0, 0, 1}, 1);
  EXPECT_EQ(SaveManager::GoldenKeyCount(), 0);
  carrier.Die({0, 0, 1}, 1);
  EXPECT_EQ(SaveManager::GoldenKeyCount(), 1);
  EXPECT_FALSE(key.activeSelf());
  EXPECT_EQ(key.parent(), nullptr) << "the key leaves the falling enemy";
}

// --- the briefcase ---

class BriefcaseTest : public RewardScreensTest {
 protected:
  Torvex::BriefcaseCanvas& OpenBriefcase() {
    engine::World::Batch batch(*world);
    engine::GameObject& screen = world->CreateObject("BriefcaseCanvas");
    auto& briefcase = screen.AddComponent<Torvex::BriefcaseCanvas>();
    briefcase.noThxButton = &Child(screen, "NoThanks");
    briefcase.nextContent = &Child(screen, "Next", false);
    briefcase.multipleCoinDisplay = &TextChild(screen, "Amount");
    briefcase.coinMultiplierButtonRef = &Child(screen, "Offer");
    briefcase.winCanvas = win;
    return briefcase;
  }
};

TEST_F(BriefcaseTest, TheHandlerMarksTheLevelAndShowsTheBriefcase) {
  engine::GameObject& model = world->CreateObject("Briefcase");
  model.SetActive(false);
  world->CreateObject("BriefcaseHandler").AddComponent<Torvex::BriefcaseHandler>().briefCase = &model;
  Frames(1);
  EXPECT_TRUE(lm->briefCaseLevel);
  EXPECT_TRUE(model.activeSelf());
}

TEST_F(BriefcaseTest, DeclineShowsAfterTwoAndAHalfRealSecondsAndPaysNothing) {
  SaveManager::SetCoins(40);
  auto& briefcase = OpenBriefcase();
  Frames(1);
  EXPECT_EQ(briefcase.multipleCoinDisplay->text, "500");
  // In slow motion 2.4 real seconds are only about 0.29 s of game time. A delay counted in game
  // time would need more than 20 real seconds, so the button showing at 2.6 proves that real time
  // is used.
  world->SetTimeScale(0.12f);
  RealSeconds(2.4);
  EXPECT_FALSE(briefcase.noThxButton->activeSelf());
  RealSeconds(0.2);
  EXPECT_TRUE(briefcase.noThxButton->activeSelf());
  briefcase.MultiplyCoins();  // no ad manager: the offer does nothing
  briefcase.CloseCanvas();
  Frames(1);
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 40);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 1);
}

TEST_F(BriefcaseTest, APaidVideoAddsExactlyFiveHundredCoins) {
  StartAds();
  // A known balance makes the sum exact: 40 + 500 = 540, the same 500 the screen displays.
  SaveManager::SetCoins(40);
  auto& briefcase = OpenBriefcase();
  Frames(1);
  briefcase.MultiplyCoins();
  ASSERT_TRUE(StepUntil([&] { return briefcase.paid; }, 3));
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 540);
  EXPECT_TRUE(briefcase.nextContent->activeSelf());
  EXPECT_FALSE(briefcase.coinMultiplierButtonRef->activeSelf());
  // Unlike the chest's video, this one restarts the interstitial cool-down, once.
  EXPECT_EQ(ads->timerResets, 1);
  EXPECT_EQ(Analytics("rv_complete").at(0).at("params").at("placement_type"), "briefcase");
}

}  // namespace
