/*
 * Builds the inventory from the shop data and keeps its marks in step with what is equipped.
 * InventoryController::Init creates the category pages, each page creates its item cells, and each
 * cell holds a reference back to its page. A press on a cell stores the equipped id through
 * item_store, has the page redraw its marks and then refreshes the skins. Ownership and equipped
 * ids live in the save data, so a cell looks them up when it starts.
 */
#include "game/shops/inventory.h"

#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/rect_transform.h"
#include "game/shops/bullet_skin_shop_canvas.h"
#include "game/shops/item_store.h"
#include "game/shops/screen_helpers.h"
#include "game/shops/skin_manager.h"

namespace Torvex {
namespace {

using shop_screens::SetShown;
using shop_screens::SetText;
using Kind = ShopListItemObj::ShopListItemType;

// Finds the object that new children go under: the scroll content, else the scroll rect's own
// object. The result is null when no scroll rect is set, and both callers handle that.
engine::GameObject* ContentOf(const engine::Ref<engine::ScrollRect>& scroller) {
  engine::ScrollRect* scroll = scroller.Get();
  if (scroll == nullptr) return nullptr;
  if (engine::RectTransform* content = scroll->content.Get()) return &content->gameObject();
  return &scroll->gameObject();
}

}  // namespace

// --- one cell ---

void ShopListItem::Init(const ShopListItemObj& obj) {
  if (icon) icon->sprite = obj.sprite;
  SetText(itemName, obj.listItemName);
  SetText(perk, obj.perk);
  id = obj.id;
  itemType = obj.listItemType;
  // Before the cell joins its page's list: clears the marks of the cells made before it.
  if (categoryRef) categoryRef->UpdateBorder(id);
}

void ShopListItem::Start() {
  // A trail has no ownership list: its lock and marks stay as the template has them.
  if (itemType == Kind::Trail) return;
  // Needs the id and type that Init sets. Marks are only switched on here, so a cell that is not
  // worn keeps the state it already has.
  const bool worn = item_store::EquippedId(itemType) == id;
  if (worn) {
    SetShown(selectedBorder, true);
    SetShown(selectedCheck, true);
  }
  SetShown(lockImage, !item_store::IsOwned(itemType, id));
}

void ShopListItem::OnItemClick() {
  // The visible lock set in Start decides whether a press counts; ownership is not looked up
  // again.
  if (lockImage && lockImage->activeSelf()) return;
  if (itemType == Kind::Bullet) {
    if (BulletSkinShopCanvas* shop = BulletSkinShopCanvas::instance.Get())
      shop->SetCurrentSelectedUI(icon ? icon->sprite : nullptr, itemName ? itemName->text : "",
                                 perk ? perk->text : "");
  }
  int stored = id;
  // With hat 3 worn, pressing cell 3 stores 0 and pressing cell 5 stores 5. The other kinds store
  // their id again when pressed twice.
  if ((itemType == Kind::Hat || itemType == Kind::Glasses) && item_store::EquippedId(itemType) == id)
    stored = 0;
  item_store::SetEquippedId(itemType, stored);
  // Passes the stored value and not the cell's id, so that taking an item off also clears its
  // marks.
  if (categoryRef) categoryRef->UpdateBorder(stored);
  UpdateAllSkinsIfAny();
}

void ShopListItem::Reflect(engine::TypeBuilder<ShopListItem>& t) {
  t.Field("selectedBorder", &ShopListItem::selectedBorder)
      .Field("selectedCheck", &ShopListItem::selectedCheck)
      .Field("lockImage", &ShopListItem::lockImage)
      .Field("icon", &ShopListItem::icon)
      .Field("itemName", &ShopListItem::itemName)
      .Field("perk", &ShopListItem::perk)
      .State("id", &ShopListItem::id)
      .State("itemType", &ShopListItem::itemType)
      .State("categoryRef", &ShopListItem::categoryRef)
      .Operation("OnItemClick", &ShopListItem::OnItemClick);
}

// --- one page ---

void CategoryListItemController::Init(const ShopCategoryObj& cfg) {
  title = cfg.categoryName;
  SetText(categoryName, cfg.categoryName);
  engine::GameObject* cells = ContentOf(subScroller);
  // Without a scroll rect the cells go directly under the page's own object.
  if (cells == nullptr) cells = &gameObject();
  if (!itemPrefab) return;
  // Keeps the remainder and division below from using a column count of zero or less.
  const int perRow = columns > 0 ? columns : 1;
  for (const auto& item : cfg.listItemsObjs) {
    if (!item) continue;
    engine::GameObject* made = shop_screens::Create(world(), itemPrefab, cells);
    if (made == nullptr) return;
    // Counts the cells already listed and not the position in the data, so a null item leaves no
    // gap in the grid.
    const auto index = static_cast<int>(listItemsRef.size());
    if (auto* rect = made->GetComponent<engine::RectTransform>()) {
      // Rows from the top, centred across the page.
      const int column = index % perRow;
      const int row = index / perRow;
      // With the default sizes the width is 3 × 280 + 2 × 30 = 900. The fifth cell has index 4, so
      // it is in column 1 of row 1, at x = −450 + 310 = −140 and y = −310.
      const float width =
          static_cast<float>(perRow) * cellSize.x + static_cast<float>(perRow - 1) * spacing.x;
      // Anchored at the top centre with the pivot in the cell's top left corner, so x counts from
      // the middle of the content and y goes down in negative values.
      rect->anchorMin = rect->anchorMax = {0.5f, 1};
      rect->pivot = {0, 1};
      rect->sizeDelta = cellSize;
      rect->anchoredPosition = {-width / 2 + static_cast<float>(column) * (cellSize.x + spacing.x),
                                -static_cast<float>(row) * (cellSize.y + spacing.y)};
    }
    ShopListItem* cell = made->GetComponentInChildren<ShopListItem>(true);
    if (cell == nullptr) continue;
    // Must come before Init, which calls back into the page through this reference.
    cell->categoryRef = this;
    cell->Init(*item);
    listItemsRef.emplace_back(cell);
  }
}

// Sets both marks of every live cell, on or off, so the previous mark goes without anyone having
// to remember which cell had it.
void CategoryListItemController::UpdateBorder(int id) {
  for (const auto& ref : listItemsRef) {
    if (ShopListItem* cell = ref.Get()) {
      SetShown(cell->selectedBorder, cell->id == id);
      SetShown(cell->selectedCheck, cell->id == id);
    }
  }
}

// Returns the first live cell with this id, or null when there is none.
ShopListItem* CategoryListItemController::FindCell(int id) const {
  for (const auto& ref : listItemsRef) {
    if (ShopListItem* cell = ref.Get(); cell != nullptr && cell->id == id) return cell;
  }
  return nullptr;
}

void CategoryListItemController::Reflect(engine::TypeBuilder<CategoryListItemController>& t) {
  t.Field("subScroller", &CategoryListItemController::subScroller)
      .Field("categoryName", &CategoryListItemController::categoryName)
      .Field("itemPrefab", &CategoryListItemController::itemPrefab)
      .Field("columns", &CategoryListItemController::columns)
      .Field("cellSize", &CategoryListItemController::cellSize)
      .Field("spacing", &CategoryListItemController::spacing)
      .State("listItemsRef", &CategoryListItemController::listItemsRef)
      .State("title", &CategoryListItemController::title);
}

// --- the pages ---

void InventoryController::Init() {
  // Init is a bound operation as well as the work of Start, so it may run on a screen that already
  // has pages. The list is emptied and the old page objects are destroyed before new ones are
  // made.
  categoryList.clear();
  engine::GameObject* pages = ContentOf(mainScroller);
  if (pages != nullptr) {
    for (engine::GameObject* old : pages->children()) world().Destroy(*old);
  }
  if (ShopDatabase* db = shopDB(); db != nullptr && pages != nullptr && cateGoryListItemPrefab) {
    for (const auto& category : db->shopCategoryObjs) {
      if (!category) continue;
      engine::GameObject* made = shop_screens::Create(world(), cateGoryListItemPrefab, pages);
      // A failed creation ends the loop, and the pages made so far stay listed.
      if (made == nullptr) break;
      if (auto* page = made->GetComponentInChildren<CategoryListItemController>(true)) {
        page->Init(*category);
        categoryList.emplace_back(page);
      }
    }
  }
  if (!categoryList.empty() && categoryList.front()) SetText(categoryText, categoryList.front()->title);
  if (scrollSnapper) scrollSnapper->GoToPage(0, true);
  // Raised last and in every case, even when no page could be made, so a listener must accept an
  // empty categoryList.
  onInit.Raise();
}

void InventoryController::OnPageUpdate(int /*page*/) {
  // The page shown is asked of the page view; the notification's own number is not used.
  const int p = scrollSnapper ? scrollSnapper->currentPage() : 0;
  // Covers an empty list too, since page 0 is then already out of range.
  if (p < 0 || static_cast<std::size_t>(p) >= categoryList.size()) return;
  // Listeners may receive a null page, because the reference is passed on before it is tested.
  onPageUpdate.Raise(categoryList[static_cast<std::size_t>(p)].Get(), p);
  if (CategoryListItemController* shown = categoryList[static_cast<std::size_t>(p)].Get())
    SetText(categoryText, shown->title);
  for (std::size_t i = 0; i < categoryList.size(); ++i) {
    CategoryListItemController* page = categoryList[i].Get();
    if (page == nullptr || !page->subScroller) continue;
    // With page 2 shown, the lists of pages 1, 2 and 3 are active and those of pages 0 and 4 are
    // switched off.
    const int distance = static_cast<int>(i) - p;
    page->subScroller->gameObject().SetActive(distance >= -1 && distance <= 1);
  }
}

void InventoryController::OnPressExit() {
  // Where there is a parent, it is the parent that is destroyed, and this screen goes with it.
  if (engine::GameObject* parent = gameObject().parent()) {
    world().Destroy(*parent);
  } else {
    world().Destroy(gameObject());
  }
}

void InventoryController::Reflect(engine::TypeBuilder<InventoryController>& t) {
  t.Field("mainScroller", &InventoryController::mainScroller)
      .Field("scrollSnapper", &InventoryController::scrollSnapper)
      .Field("cateGoryListItemPrefab", &InventoryController::cateGoryListItemPrefab)
      .Field("categoryText", &InventoryController::categoryText)
      .State("categoryList", &InventoryController::categoryList)
      .Operation("Init", &InventoryController::Init)
      .Operation("OnPageUpdate", &InventoryController::OnPageUpdate)
      .Operation("OnPressExit", &InventoryController::OnPressExit);
}

}  // namespace Torvex
