/*
 * Shows the equipped item in the shop's preview and marks its cell in the list. Awake attaches to
 * the inventory's onInit, and OnInit then goes from the saved bullet id to the matching cell,
 * whose icon, name and perk are copied into the preview. Closing cuts that connection and hides
 * the screen.
 */
#include "game/shops/bullet_skin_shop_canvas.h"

#include "engine/core/game_object.h"
#include "game/progress/save_manager.h"
#include "game/shops/screen_helpers.h"

namespace Torvex {

void BulletSkinShopCanvas::Awake() {
  instance = this;
  if (InventoryController* inventory = inventoryController.Get())
    init_ = inventory->onInit.Attach([this] { OnInit(); });
}

// The callback holds a plain `this`, so it must not outlive the component.
void BulletSkinShopCanvas::OnDestroy() { init_.Disconnect(); }

void BulletSkinShopCanvas::OnInit() {
  InventoryController* inventory = inventoryController.Get();
  if (inventory == nullptr || inventory->categoryList.empty()) return;
  CategoryListItemController* first = inventory->categoryList.front().Get();
  if (first == nullptr) return;
  const int bulletId = SaveManager::CurrentBulletID();
  // The saved id is a bullet's, so the first category is taken to be the bullets. The border is
  // updated even if no cell has this id; the preview then stays as it was.
  first->UpdateBorder(bulletId);
  if (ShopListItem* cell = first->FindCell(bulletId))
    SetCurrentSelectedUI(cell->icon ? cell->icon->sprite : nullptr,
                         cell->itemName ? cell->itemName->text : "", cell->perk ? cell->perk->text : "");
}

void BulletSkinShopCanvas::SetCurrentSelectedUI(std::shared_ptr<const engine::Sprite> icon,
                                                const std::string& itemName, const std::string& perk) {
  // A null icon empties the picture, while the texts fall back to empty strings in the callers.
  if (currentSelectedIcon) currentSelectedIcon->sprite = std::move(icon);
  shop_screens::SetText(currentSelectedName, itemName);
  shop_screens::SetText(perkText, perk);
}

void BulletSkinShopCanvas::SetCurrentSelectedOnScroll(CategoryListItemController* c, int page) {
  if (c == nullptr) return;
  // Stays 1 for a page other than 0 and 1.
  int id = 1;
  if (page == 0) id = SaveManager::CurrentBulletID();
  if (page == 1) id = SaveManager::CurrentTrailID();
  if (ShopListItem* cell = c->FindCell(id))
    SetCurrentSelectedUI(cell->icon ? cell->icon->sprite : nullptr,
                         cell->itemName ? cell->itemName->text : "", cell->perk ? cell->perk->text : "");
  c->UpdateBorder(id);
}

void BulletSkinShopCanvas::CloseShop() {
  // Hiding does not destroy the component, so OnDestroy may be far off; without this the hidden
  // shop would still answer onInit.
  init_.Disconnect();
  shop_screens::TopLevel(gameObject()).SetActive(false);
}

void BulletSkinShopCanvas::Reflect(engine::TypeBuilder<BulletSkinShopCanvas>& t) {
  t.Field("currentSelectedIcon", &BulletSkinShopCanvas::currentSelectedIcon)
      .Field("currentSelectedName", &BulletSkinShopCanvas::currentSelectedName)
      .Field("perkText", &BulletSkinShopCanvas::perkText)
      .Field("inventoryController", &BulletSkinShopCanvas::inventoryController)
      .Operation("OnInit", &BulletSkinShopCanvas::OnInit)
      .Operation("CloseShop", &BulletSkinShopCanvas::CloseShop);
}

}  // namespace Torvex
