#include "game/rewards/gear_drop_handler.h"

#include <cstddef>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/progress/save_manager.h"
#include "game/rewards/gear_drop_canvas.h"
#include "game/shops/item_store.h"
#include "game/shops/screen_helpers.h"

namespace Torvex {

bool GearDropHandler::GearUnlocked() {
  // The designed item is offered while the player lacks it, looked up in its own kind's list: a hat
  // is owned or not in the hats, whatever the bullet skin of the same number.
  if (itemObj && itemObj->listItemType != ShopListItemObj::ShopListItemType::Trail &&
      !item_store::IsOwned(itemObj->listItemType, itemObj->id))
    return false;
  const std::vector<int> bullets = SaveManager::Bullets();
  std::vector<int> free;
  for (std::size_t i = 0; i < bullets.size(); ++i) {
    if (bullets[i] == 0) free.push_back(static_cast<int>(i));
  }
  if (free.empty()) return true;
  const int id = free[static_cast<std::size_t>(engine::random::Range(0, static_cast<int>(free.size())))] + 1;
  if (bulletSkinCategory) {
    if (const ShopListItemObj* found = bulletSkinCategory->FindLast(id)) {
      for (const auto& item : bulletSkinCategory->listItemsObjs) {
        if (item.get() == found) itemObj = item;
      }
    }
  }
  return false;
}

void GearDropHandler::OpenGearDropCanvas() {
  engine::GameObject* screen = gearDropCanvas.Get();
  if (screen == nullptr) {
    // A level without its screen still ends on the win screen.
    shop_screens::Create(world(), shop_screens::LevelWinCanvas());
    return;
  }
  if (GearDropCanvas* canvas = screen->GetComponentInChildren<GearDropCanvas>(true))
    canvas->itemObj = itemObj;
  screen->SetActive(true);
}

void GearDropHandler::Reflect(engine::TypeBuilder<GearDropHandler>& t) {
  t.Field("gearDropCanvas", &GearDropHandler::gearDropCanvas)
      .Field("itemObj", &GearDropHandler::itemObj)
      .Field("bulletSkinCategory", &GearDropHandler::bulletSkinCategory)
      .Operation("OpenGearDropCanvas", &GearDropHandler::OpenGearDropCanvas);
}

}  // namespace Torvex
