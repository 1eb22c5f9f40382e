/*
 * Shows the inventory's wearable pages one tab at a time and covers the level's other screens
 * meanwhile. Awake subscribes to the inventory's onInit, Start hides the other screens, and the
 * pages are collected and the first one selected when onInit fires. CloseCanvas undoes the hiding
 * before it destroys the screen, using the overlays that Start recorded.
 */
#include "game/rewards/equip_gear_canvas.h"

#include <cstddef>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/progress/save_manager.h"

namespace Torvex {

void EquipGearCanvas::Awake() {
  instance = this;
  invent = GetComponent<InventoryController>();
  // The handler captures this, so the connection must not outlive the component; CloseCanvas and
  // OnDestroy both drop it.
  if (InventoryController* inventory = invent.Get())
    init_ = inventory->onInit.Attach([this] { OnInventoryReady(); });
  if (auto* canvas = GetComponent<engine::Canvas>())
    canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
}

void EquipGearCanvas::Start() {
  // Must come before the toggle, which passes overlays_ on; CloseCanvas later hands over the same
  // record to bring the screens back.
  overlays_ = shop_screens::FindOverlays();
  ToggleOtherCanvases(false);
}

void EquipGearCanvas::ToggleOtherCanvases(bool state) { shop_screens::ToggleLevelScreens(state, overlays_); }

void EquipGearCanvas::OnInventoryReady() {
  InventoryController* inventory = invent.Get();
  if (inventory == nullptr) return;
  for (const auto& page : inventory->categoryList) {
    // Pages that no longer resolve are skipped, so the entries added here are live ones in list
    // order.
    if (CategoryListItemController* live = page.Get()) categoryRefs.emplace_back(&live->gameObject());
  }
  SelectedCategory(0);
  if (bulletCategory) {
    // If the equipped bullet is not in the category, the perk text stays as it was.
    if (const ShopListItemObj* bullet = bulletCategory->FindLast(SaveManager::CurrentBulletID()))
      shop_screens::SetText(perkText, bullet->perk);
  }
  const auto& pages = inventory->categoryList;
  // Relies on the page order, hats at 0 and glasses at 1; reordering categoryList would put the
  // borders on the wrong pages.
  if (!pages.empty() && pages[0]) pages[0]->UpdateBorder(SaveManager::CurrentHatID());
  if (pages.size() > 1 && pages[1]) pages[1]->UpdateBorder(SaveManager::CurrentGlassesID());
}

// The index is compared, not used to access a list, so one out of range hides everything: 5 with
// three tabs leaves none shown. The two loops are separate because the lists may differ in length.
void EquipGearCanvas::SelectedCategory(int index) {
  for (std::size_t i = 0; i < selectedCategoryImage.size(); ++i)
    shop_screens::SetShown(selectedCategoryImage[i], static_cast<int>(i) == index);
  for (std::size_t i = 0; i < categoryRefs.size(); ++i)
    shop_screens::SetShown(categoryRefs[i], static_cast<int>(i) == index);
}

void EquipGearCanvas::CloseCanvas() {
  init_.Disconnect();
  // OnDestroy does not bring the other screens back, so this must be done here, before the whole
  // top-level object goes.
  ToggleOtherCanvases(true);
  world().Destroy(shop_screens::TopLevel(gameObject()));
}

void EquipGearCanvas::Reflect(engine::TypeBuilder<EquipGearCanvas>& t) {
  t.Field("perkText", &EquipGearCanvas::perkText)
      .Field("selectedCategoryImage", &EquipGearCanvas::selectedCategoryImage)
      .Field("categoryRefs", &EquipGearCanvas::categoryRefs)
      .Field("bulletCategory", &EquipGearCanvas::bulletCategory)
      .State("invent", &EquipGearCanvas::invent)
      .Operation("SelectedCategory", &EquipGearCanvas::SelectedCategory)
      .Operation("CloseCanvas", &EquipGearCanvas::CloseCanvas);
}

}  // namespace Torvex
