// The inventory as the game ships it (the look and bullet shop screens with the shipped items): hats
// taken off and put on, locked cells, and the page view keeping three pages live.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/media/media_resources.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resource_cache.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "game/progress/save_manager.h"
#include "game/rewards/equip_gear_canvas.h"
#include "game/screens/bullet_count_canvas.h"
#include "game/shops/bullet_skin_shop_canvas.h"
#include "game/shops/inventory.h"
#include "game/shops/skin_controllers.h"
#include "game/shops/skin_identifier.h"
#include "game/shops/skin_manager.h"
#include "game/world/boss_health_canvas.h"
#include "tests/game/shops/shops_test_support.h"

namespace {

using shops_test::Kind;
using Torvex::CategoryListItemController;
using Torvex::InventoryController;
using Torvex::SaveManager;
using Torvex::ShopListItem;

// Opens the shipped look and bullet shop screens and drives them by calling the cells' own click
// handlers, then reads the outcome from SaveManager and from which objects are active. The base
// fixture supplies the world; SetUp adds the media loaders, the event system and the scene manager
// to it before a test calls Open. Ownership and worn IDs are stored before Open, so the screen
// comes up with them in place. Cells and pages are indexed from 0 while item IDs start at 1, so a
// press on cell 1 stores ID 2, and a stored ID of 0 means nothing is worn.
class InventoryTest : public shops_test::ShopsTest {
 protected:
  void SetUp() override {
    ShopsTest::SetUp();
    engine::RegisterMediaResourceLoaders();
    world->AddModule(std::make_unique<engine::EventSystem>());
    world->AddModule(
        std::make_unique<engine::SceneManager>(*world, std::filesystem::path(TORVEX_SOURCE_DIR) / "content"));
  }

  // Two frames run between instantiating the template and reading the static instance, so the
  // screen's components have started and filled their lists by the time a test uses them.
  InventoryController& Open(const std::string& screen) {
    engine::Instantiate(*world, *engine::LoadResource<engine::Template>(screen));
    Frames(2);
    InventoryController* inventory = InventoryController::instance.Get();
    EXPECT_NE(inventory, nullptr);
    return *inventory;
  }
  // One flag per cell in listItemsRef order, taken from the border's own active flag; entry i
  // therefore speaks for the item with ID i + 1.
  static std::vector<bool> Marks(const CategoryListItemController& page) {
    std::vector<bool> out;
    for (const auto& cell : page.listItemsRef) out.push_back(cell->selectedBorder->activeSelf());
    return out;
  }
};

TEST_F(InventoryTest, PressingTheWornHatTakesItOffAndAnotherPutsThatOneOn) {
  // Hats 2 and 3 are owned and hat 1 is locked. The stored list has three entries, yet the page
  // still shows nine cells.
  SaveManager::SetHats({0, 1, 1});
  SaveManager::SetCurrentHatID(2);
  InventoryController& inventory = Open("screens/EquipGearCanvas");
  ASSERT_GE(inventory.categoryList.size(), 2u);
  CategoryListItemController& hats = *inventory.categoryList[0];
  ASSERT_EQ(hats.listItemsRef.size(), 9u);
  EXPECT_EQ(Marks(hats)[1], true);

  // Cell 1 holds hat 2, the one worn, so this press stores 0 and leaves all nine borders off.
  hats.listItemsRef[1]->OnItemClick();
  EXPECT_EQ(SaveManager::CurrentHatID(), 0);
  EXPECT_EQ(Marks(hats), std::vector<bool>(9, false));

  hats.listItemsRef[2]->OnItemClick();
  EXPECT_EQ(SaveManager::CurrentHatID(), 3);

  hats.listItemsRef[0]->OnItemClick();  // not owned: its lock ignores the press
  EXPECT_TRUE(hats.listItemsRef[0]->lockImage->activeSelf());
  EXPECT_EQ(SaveManager::CurrentHatID(), 3);
}

TEST_F(InventoryTest, GlassesChosenInTheInventoryShowOnTheFigureAtOnce) {
  world->CreateObject("LookManager").AddComponent<Torvex::SkinManager>();
  auto& variants = world->CreateObject("Glasses");
  // Child(i) of the parent carries ID i + 1, so the glasses with ID 2 are Child(1) in the checks
  // below.
  for (int id = 1; id <= 4; ++id)
    world->CreateObject("G" + std::to_string(id), &variants).AddComponent<Torvex::SkinIdentifier>().id = id;
  world->CreateObject("Face").AddComponent<Torvex::GlassesSkinController>().skinParent = &variants;
  SaveManager::SetGlasses({0, 1, 0, 0});
  InventoryController& inventory = Open("screens/EquipGearCanvas");
  EXPECT_FALSE(variants.Child(1)->activeSelf());
  // Page 1 holds the glasses. No Frames call stands between this press and the checks, so the
  // figure has to change within OnItemClick itself.
  inventory.categoryList[1]->listItemsRef[1]->OnItemClick();
  EXPECT_TRUE(variants.Child(1)->activeSelf()) << "no frame needed";
  EXPECT_FALSE(variants.Child(0)->activeSelf());
}

TEST_F(InventoryTest, TheBulletShopPreviewsTheWornBulletAndTrailsCanAlwaysBeChosen) {
  SaveManager::SetCurrentBulletID(1);
  InventoryController& inventory = Open("screens/BulletSkinShopCanvas");
  auto* shop = Torvex::BulletSkinShopCanvas::instance.Get();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->currentSelectedName->text, "Classic");
  ASSERT_EQ(inventory.categoryList.size(), 2u);
  ShopListItem& trail = *inventory.categoryList[1]->listItemsRef[2];
  // The test stores no trail as owned, and still the cell has no lock and its press stores ID 3.
  EXPECT_FALSE(trail.lockImage->activeSelf());
  trail.OnItemClick();
  EXPECT_EQ(SaveManager::CurrentTrailID(), 3);
}

TEST_F(InventoryTest, ThePageViewKeepsTheShownPageAndItsNeighboursLive) {
  // Six pages: the bullet shop's database with four more categories.
  InventoryController& first = Open("screens/BulletSkinShopCanvas");
  auto* db = Torvex::ShopDatabase::instance.Get();
  for (Kind kind : {Kind::Hat, Kind::Glasses, Kind::Top, Kind::Bottom})
    db->shopCategoryObjs.push_back(shops_test::Category(kind, 2));
  // Init runs again after the database has grown. The list then holds 2 + 4 = 6 pages rather than
  // 8, so a second Init starts the list over instead of adding to it.
  first.Init();
  Frames(2);
  ASSERT_EQ(first.categoryList.size(), 6u);
  first.scrollSnapper->GoToPage(3);  // the fourth page of six
  std::vector<bool> live;
  for (const auto& page : first.categoryList) live.push_back(page->subScroller->gameObject().activeSelf());
  // Page index 3 is shown, so 2, 3 and 4 have an active scroller while 0, 1 and 5 are switched
  // off.
  EXPECT_EQ(live, (std::vector<bool>{false, false, true, true, true, false}));
  EXPECT_EQ(first.categoryText->text, first.categoryList[3]->title);
}

TEST_F(InventoryTest, TheLookScreenHidesABossLevelsOverlaysAndShowsThemAgainWhenClosed) {
  // Both overlays exist and are active before the look screen opens, since opening it is what
  // hides them.
  auto& boss = world->CreateObject("BossHealthCanvas");
  boss.AddComponent<Torvex::BossHealthCanvas>();
  auto& bullets = world->CreateObject("BulletCountCanvas");
  bullets.AddComponent<Torvex::BulletCountCanvas>();
  Open("screens/EquipGearCanvas");
  auto* look = Torvex::EquipGearCanvas::instance.Get();
  ASSERT_NE(look, nullptr);
  EXPECT_FALSE(boss.activeSelf());
  EXPECT_FALSE(bullets.activeSelf());
  ASSERT_EQ(look->categoryRefs.size(), 4u);
  look->SelectedCategory(1);
  EXPECT_EQ(look->categoryRefs[0]->activeSelf(), false);
  EXPECT_EQ(look->categoryRefs[1]->activeSelf(), true);
  look->CloseCanvas();
  Frames(1);
  EXPECT_TRUE(boss.activeSelf());
  EXPECT_TRUE(bullets.activeSelf());
  EXPECT_FALSE(Torvex::EquipGearCanvas::instance);
}

}  // namespace
