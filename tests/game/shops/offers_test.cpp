// The item offers after a win, the random skin unlock and the gear drop: what each offers, how a
// purchase or a claim is stored and counted, and what a lacking purchase or a closed video leaves.
#include <gtest/gtest.h>

#include "game/progress/save_manager.h"
#include "game/rewards/gear_drop_canvas.h"
#include "game/rewards/gear_drop_handler.h"
#include "game/shops/buy_item_canvas.h"
#include "game/shops/random_skin_unlock_canvas.h"
#include "game/shops/skin_identifier.h"
#include "tests/game/shops/shops_test_support.h"

namespace {

using shops_test::Item;
using shops_test::Kind;
using Torvex::BuyItemSlot;
using Torvex::SaveManager;

// Checks three ways to get an item outside the shops: the offer slots bought with coins or a
// video, the random bullet skin and the gear drop. Screens are built in code, and the results are
// read from SaveManager, from the button states and from the traced analytics, preference writes
// and spawned screens. The fixtures for the random skin and the gear drop derive from this one and
// add their own screen builders. For the offer, OfferScreen has to run before AddSlot, which adds
// to its slot list, and Show comes last because it activates a slot that is already filled in.
class OffersTest : public shops_test::ShopsTest {
 protected:
  // A slot laid out as the offer's template has it, with an icon per possible item.
  BuyItemSlot& AddSlot(engine::GameObject& screen, int index,
                       std::vector<std::shared_ptr<const Torvex::ShopListItemObj>> possible, float cost,
                       bool video = false) {
    // The slot's object starts inactive, so all fields below are set before Show activates it and
    // the component first runs.
    auto& object = Child(screen, "Slot" + std::to_string(index), false);
    auto& slot = object.AddComponent<BuyItemSlot>();
    slot.slotIndex = index;
    slot.possibleSkins = possible;
    slot.cost = cost;
    slot.isRewardAd = video;
    // Hat 9 is the fixed item in every slot, which is how two slots can come to offer the same
    // thing.
    slot.newRVOrderSkin = Item(Kind::Hat, 9, "Fixed");
    slot.greenButton = &Child(object, "Green");
    slot.purpleButton = &Child(object, "Purple", false);
    slot.costDisplay = &Child(object, "CostDisplay");
    slot.statusDisplay = &Child(object, "StatusDisplay", false);
    slot.statusText = &TextChild(object, "Status");
    slot.costText = &TextChild(object, "Cost");
    auto& icons = Child(object, "Icons");
    for (const auto& item : possible) {
      // Each icon carries both ID and type, as IDs repeat between kinds: hat 1 and glasses 1 are
      // different items.
      auto& id = Child(icons, item->listItemName).AddComponent<Torvex::SkinIdentifier>();
      id.id = item->id;
      id.itemType = item->listItemType;
    }
    slot.skinIconParent = &icons;
    offer->slots.emplace_back(&slot);
    return slot;
  }
  engine::GameObject& OfferScreen() {
    auto& screen = world->CreateObject("BuyGearCanvas");
    offer = &screen.AddComponent<Torvex::BuyItemCanvas>();
    offer->winCanvas = level_test::ScreenTemplate("WinCanvas");
    return screen;
  }
  // The frame after activation lets the slot choose its item; selectedSkin and the texts are read
  // only after that.
  void Show(BuyItemSlot& slot) {
    slot.gameObject().SetActive(true);
    Frames(1);
  }

  Torvex::BuyItemCanvas* offer = nullptr;
};

TEST_F(OffersTest, AtLevelEightEverySlotWithACandidateOffersItsFixedItem) {
  SaveManager::SetHighestLevel(8);
  SaveManager::SetHats(std::vector<int>(9, 1));  // every hat owned, the fixed one too
  auto& screen = OfferScreen();
  BuyItemSlot& open = AddSlot(screen, 0, {Item(Kind::Glasses, 2), Item(Kind::Hat, 1)}, 100);
  // Hat 1 is owned and trails are not offered, so this slot has no candidate left and hides
  // itself. The fixed item does not rescue it.
  BuyItemSlot& exhausted = AddSlot(screen, 1, {Item(Kind::Hat, 1), Item(Kind::Trail, 2)}, 100);
  Show(open);
  Show(exhausted);
  // Glasses 2 are free and make this slot eligible, but what it then offers is the fixed hat,
  // although hat 9 is already owned.
  ASSERT_TRUE(open.selectedSkin);
  EXPECT_EQ(open.selectedSkin->listItemName, "Fixed");
  EXPECT_FALSE(exhausted.gameObject().activeSelf()) << "owned hats and trails are no candidates";
}

TEST_F(OffersTest, TheSameFixedItemBoughtInOneSlotIsNotPaidForAgainInAnother) {
  SaveManager::SetHighestLevel(8);
  SaveManager::SetCoins(1000);
  auto& screen = OfferScreen();
  // At level eight both slots offer hat 9 in place of their own hats, at different prices.
  BuyItemSlot& first = AddSlot(screen, 0, {Item(Kind::Hat, 1)}, 300);
  BuyItemSlot& second = AddSlot(screen, 1, {Item(Kind::Hat, 2)}, 500);
  Show(first);
  Show(second);
  first.OnClick();
  second.OnClick();
  // Only the first price is taken: 1000 - 300 = 700. The second press finds the hat owned and just
  // equips it; paying again would leave 200.
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 700);
  EXPECT_EQ(SaveManager::GearsClaimed(), 1);
  EXPECT_EQ(second.statusText->text, "SELECTED");
  EXPECT_EQ(first.statusText->text, "EQUIP");
  EXPECT_EQ(SaveManager::CurrentHatID(), 9);
}

TEST_F(OffersTest, BuyingTwoSlotsEquipsTheLastAndMarksTheOtherForEquipping) {
  SaveManager::SetCoins(1000);
  auto& screen = OfferScreen();
  // A single possible item per slot leaves the choice no room to vary between runs.
  BuyItemSlot& first = AddSlot(screen, 0, {Item(Kind::Hat, 4, "Crown")}, 300);
  BuyItemSlot& second = AddSlot(screen, 1, {Item(Kind::Bullet, 5, "Crusher")}, 500);
  Show(first);
  Show(second);
  first.OnClick();
  EXPECT_EQ(first.statusText->text, "SELECTED");
  second.OnClick();
  EXPECT_EQ(first.statusText->text, "EQUIP");
  EXPECT_EQ(second.statusText->text, "SELECTED");
  EXPECT_EQ(SaveManager::CurrentHatID(), 4);
  EXPECT_EQ(SaveManager::CurrentBulletID(), 5);
  // Both prices are paid once: 1000 - 300 - 500 = 200.
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 200);
  first.OnClick();  // bought: a press equips again, pays nothing
  EXPECT_EQ(first.statusText->text, "SELECTED");
  EXPECT_FLOAT_EQ(SaveManager::Coins(), 200);

  // Hats are counted as gear and bullets as skins, each with its own event and its own total. One
  // entry in each list also shows that equipping the hat again reported nothing.
  const auto gear = Analytics("gear_claimed");
  ASSERT_EQ(gear.size(), 1u);
  EXPECT_EQ(gear[0]["params"], (nlohmann::json{{"Name", "Crown"},
                                               {"Type", "Hat"},
                                               {"fb_level", 0},
                                               {"purchase_type", "coins"},
                                               {"total_gears_claimed", 1}}));
  const auto skins = Analytics("SkinClaimed");
  ASSERT_EQ(skins.size(), 1u);
  EXPECT_EQ(skins[0]["value"], 1.0);
  EXPECT_EQ(skins[0]["params"]["SkinName"], "Crusher");
  EXPECT_EQ(SaveManager::SkinsClaimed(), 1);
  EXPECT_EQ(SaveManager::GearsClaimed(), 1);
}

TEST_F(OffersTest, APurchaseThatLacksCoinsChangesNothing) {
  lm->notEnoughMoneyCanvas = level_test::ScreenTemplate("NotEnoughMoneyCanvas");
  // One coin short of the price of 300, the closest balance that must still be refused.
  SaveManager::SetCoins(299);
  auto& screen = OfferScreen();
  BuyItemSlot& slot = AddSlot(screen, 0, {Item(Kind::Top, 3)}, 300);
  Show(slot);
  // The count is taken after Show, so it measures the press alone. Comparing the number of writes
  // also catches a value stored again unchanged, which reading the values back would miss.
  const std::size_t writes = trace.Of("pref").size();
  slot.OnClick();
  EXPECT_EQ(trace.Of("pref").size(), writes);
  EXPECT_FALSE(slot.unlocked);
  EXPECT_EQ(trace.Count("spawn", "screens/NotEnoughMoneyCanvas"), 1);
}

TEST_F(OffersTest, AVideoSlotPaysOnlyWhenTheVideoRewardsAndLeavesNothingAttachedOtherwise) {
  // The first video is closed early, so the press counts as a click but must not pay.
  StartAds(engine::services::RewardedOutcome::kCloseEarly);
  auto& screen = OfferScreen();
  BuyItemSlot& slot = AddSlot(screen, 2, {Item(Kind::Glasses, 3)}, 0, true);
  Show(slot);
  slot.OnClick();
  RealSeconds(2);
  EXPECT_FALSE(slot.unlocked);
  // A handler left behind here would respond to the reward of a later video, even one started from
  // somewhere else.
  EXPECT_EQ(Service().onRewardedRewardReceived.HandlerCount(), 0u);
  EXPECT_EQ(AnalyticsCount("rv_click"), 1);

  // The same slot is tried again with a fresh configuration: the outcome is left at its default
  // and the video lasts one second, within the three seconds allowed below.
  Service().Configure([] {
    engine::services::AdsConfig config;
    config.rewarded.watchSeconds = 1;
    return config;
  }());
  LoadVideo();
  slot.OnClick();
  ASSERT_TRUE(StepUntil([&] { return slot.unlocked; }, 3));
  EXPECT_EQ(SaveManager::Glasses()[2], 1);
  EXPECT_EQ(SaveManager::CurrentGlassesID(), 3);
  EXPECT_EQ(Analytics("gear_claimed").at(0)["params"]["purchase_type"], "rv");
  EXPECT_EQ(Analytics("rv_complete").at(0)["params"]["placement_type"], "gear_shop");
  // One reset across both presses, so the video that was closed early and the rewarded one did not
  // each cause one.
  EXPECT_EQ(ads->timerResets, 1);
}

TEST_F(OffersTest, ClosingTheOfferOpensTheWinScreen) {
  OfferScreen();
  offer->CloseCanvas();
  // The frame lets the closed screen be destroyed, after which the static instance no longer
  // refers to it.
  Frames(1);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 1);
  EXPECT_FALSE(Torvex::BuyItemCanvas::instance);
}

// --- the random skin unlock ---

class RandomSkinTest : public OffersTest {
 protected:
  // Offers all nineteen bullet skins, named Skin1 to Skin19, and runs one frame in which the
  // canvas picks unlockedBulletID. The level and the owned list must be stored before this call.
  Torvex::RandomSkinUnlockCanvas& Open() {
    auto& screen = world->CreateObject("RandomSkinUnlockCanvas");
    auto& canvas = screen.AddComponent<Torvex::RandomSkinUnlockCanvas>();
    for (int id = 1; id <= 19; ++id)
      canvas.bulletSkinObjs.push_back(Item(Kind::Bullet, id, "Skin" + std::to_string(id)));
    canvas.nothanksButton = &Child(screen, "NoThanks", false);
    canvas.nextButton = &Child(screen, "Next", false);
    Frames(1);
    return canvas;
  }
  static std::vector<int> OwnedExcept(std::vector<int> locked) {
    std::vector<int> owned(19, 1);
    // Bullet IDs start at 1, so ID 8 clears entry 7 of the nineteen.
    for (int id : locked) owned[static_cast<std::size_t>(id - 1)] = 0;
    return owned;
  }
};

TEST_F(RandomSkinTest, TheFixedPicksAtFiveAndFifteenAndTheLateRuleOtherwise) {
  struct Case {
    const char* label;
    int highestLevel;
    std::vector<int> locked;
    std::vector<int> allowed;
  };
  // At level 5 bullet 8 comes up although only 2 and 3 are locked. At level 7 nothing is fixed:
  // with 2, 3, 6 and 19 locked only 6 and 19 may appear, while 2 to 5 serve when no later one is
  // locked.
  const Case cases[] = {
      {"level 5: bullet 8, even when owned", 5, {2, 3}, {8}},
      {"level 15: bullet 18", 15, {2, 18}, {18}},
      {"only early ones locked", 7, {2, 3, 4, 5}, {2, 3, 4, 5}},
      {"late ones first", 7, {2, 3, 6, 19}, {6, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SaveManager::SetHighestLevel(c.highestLevel);
    SaveManager::SetBullets(OwnedExcept(c.locked));
    // The pick is random, so one attempt could hit an allowed ID by luck; eight make a wrong rule
    // likely to show. Each canvas is destroyed and a frame run before the next one opens.
    for (int attempt = 0; attempt < 8; ++attempt) {
      auto& canvas = Open();
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), canvas.unlockedBulletID), c.allowed.end())
          << canvas.unlockedBulletID;
      world->Destroy(canvas.gameObject());
      Frames(1);
    }
  }
}

TEST_F(RandomSkinTest, AClaimStoresTheCopiedListAndEquipsWhileDecliningKeepsEverything) {
  SaveManager::SetHighestLevel(5);
  // Two skins are locked, and level 5 fixes the pick at 8. Skin 12 stays locked throughout and
  // shows that a claim changes one entry only.
  SaveManager::SetBullets(OwnedExcept({8, 12}));
  auto& declined = Open();
  // The decline button starts hidden and is expected only after a delay of about two seconds.
  RealSeconds(2.1);
  EXPECT_TRUE(declined.nothanksButton->activeSelf());
  declined.NoThanks();
  EXPECT_TRUE(declined.nextButton->activeSelf());
  EXPECT_EQ(SaveManager::Bullets(), OwnedExcept({8, 12}));
  EXPECT_EQ(SaveManager::CurrentBulletID(), 1);
  world->Destroy(declined.gameObject());

  // The ad service is started only now, since declining has to work without one and claiming does
  // not.
  StartAds();
  auto& claimed = Open();
  claimed.Claim();
  // The claim pays out when the video has finished, so the test steps time until the skin is
  // equipped.
  ASSERT_TRUE(StepUntil([] { return SaveManager::CurrentBulletID() == 8; }, 3));
  EXPECT_EQ(SaveManager::Bullets(), OwnedExcept({12}));
  EXPECT_EQ(SaveManager::SkinsClaimed(), 1);
  const auto claims = Analytics("SkinClaimed");
  ASSERT_EQ(claims.size(), 1u);
  // The whole parameter object is compared, so an extra key would fail as well. The reported
  // fb_level is 4 with the highest level stored as 5.
  EXPECT_EQ(
      claims[0]["params"],
      (nlohmann::json{
          {"SkinName", "Skin8"}, {"fb_level", 4}, {"purchase_type", "rv"}, {"total_skins_claimed", 1}}));
  EXPECT_EQ(Analytics("rv_click").at(0)["params"]["placement_type"], "level_item");
}

// StartAds is not called here, so Claim finds no ad manager and must leave the count and the worn
// bullet as they were.
TEST_F(RandomSkinTest, WithoutAnAdManagerClaimDoesNothing) {
  SaveManager::SetHighestLevel(7);
  auto& canvas = Open();
  canvas.Claim();
  Frames(2);
  EXPECT_EQ(SaveManager::SkinsClaimed(), 0);
  EXPECT_EQ(SaveManager::CurrentBulletID(), 1);
}

// --- the gear drop ---

class GearDropTest : public OffersTest {
 protected:
  Torvex::GearDropHandler& AddDrop(std::shared_ptr<const Torvex::ShopListItemObj> designed) {
    auto& root = world->CreateObject("GearDrop");
    auto& handler = root.AddComponent<Torvex::GearDropHandler>();
    handler.itemObj = std::move(designed);
    handler.bulletSkinCategory = shops_test::Category(Kind::Bullet, 19);
    // The canvas stays inactive under the drop until OpenGearDropCanvas shows it, so its fields
    // are set first.
    auto& screen = Child(root, "GearDropCanvas", false);
    canvas = &screen.AddComponent<Torvex::GearDropCanvas>();
    canvas->nothanksButton = &Child(screen, "NoThanks", false);
    canvas->winCanvas = level_test::ScreenTemplate("WinCanvas");
    handler.gearDropCanvas = &screen;
    return handler;
  }
  Torvex::GearDropCanvas* canvas = nullptr;
};

TEST_F(GearDropTest, TheDesignedItemUnlessOwnedThenARandomFreeBulletThenNothing) {
  // Ownership of the designed item is looked up in its own kind's list: owning bullet skin 2 does not
  // make hat 2 owned, and owning hat 2 does not make bullet skin 2 owned.
  std::vector<int> bullets(19, 1);
  // Only entry 13, ID 14, is free, which gives the random choice a single possible result.
  bullets[13] = 0;  // Bullet14
  SaveManager::SetBullets(bullets);
  SaveManager::SetHats(std::vector<int>(9, 0));
  auto& designedHat = AddDrop(Item(Kind::Hat, 2, "Beanie"));
  EXPECT_FALSE(designedHat.GearUnlocked());
  EXPECT_EQ(designedHat.itemObj->listItemName, "Beanie") << "bullet skin 2 is owned, the hat is not";

  std::vector<int> hats(9, 0);
  hats[1] = 1;  // the Beanie is owned now: a free bullet skin is offered instead
  SaveManager::SetHats(hats);
  // GearUnlocked does more than answer: as the designed hat is now owned, it replaces itemObj with
  // the free bullet and returns false because there is still something to offer.
  EXPECT_FALSE(designedHat.GearUnlocked());
  EXPECT_EQ(designedHat.itemObj->listItemType, Kind::Bullet);
  EXPECT_EQ(designedHat.itemObj->id, 14);

  // The bullet offered in the last step is owned now too, and with no free bullet left the answer
  // turns true.
  SaveManager::SetBullets(std::vector<int>(19, 1));
  EXPECT_TRUE(designedHat.GearUnlocked()) << "nothing left to offer";
}

TEST_F(GearDropTest, AClaimedHatIsWornAndCountedWithoutAPurchaseType) {
  auto& handler = AddDrop(Item(Kind::Hat, 2, "Beanie"));
  ASSERT_FALSE(handler.GearUnlocked());
  handler.OpenGearDropCanvas();
  Frames(1);
  canvas->Claim();  // no ad manager: nothing
  EXPECT_EQ(SaveManager::GearsClaimed(), 0);
  StartAds();
  // The same canvas is claimed again: the press without an ad manager has not used up the offer.
  canvas->Claim();
  ASSERT_TRUE(StepUntil([] { return SaveManager::GearsClaimed() == 1; }, 3));
  EXPECT_EQ(SaveManager::Hats()[1], 1);
  EXPECT_EQ(SaveManager::CurrentHatID(), 2);
  // The exact comparison proves that purchase_type is absent, unlike in the events of the offer
  // slots.
  EXPECT_EQ(
      Analytics("gear_claimed").at(0)["params"],
      (nlohmann::json{{"Name", "Beanie"}, {"Type", "Hat"}, {"fb_level", 0}, {"total_gears_claimed", 1}}));
  canvas->ShowWinCanvas();
  Frames(1);
  EXPECT_EQ(trace.Count("spawn", "screens/WinCanvas"), 1);
}

}  // namespace
