/*
 * Presents one dropped item, grants it through the hook of VideoClaimScreen and moves on to the
 * win screen. GearDropHandler sets itemObj before it activates the screen, since Start reads the
 * item once to fill in the picture and texts. Grant stores ownership and equips the item, then
 * logs the claim and the mission event.
 */
#include "game/rewards/gear_drop_canvas.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "game/missions/mission_manager.h"
#include "game/progress/save_manager.h"
#include "game/shops/item_claims.h"
#include "game/shops/item_store.h"
#include "game/shops/screen_helpers.h"

namespace Torvex {
namespace {

using shop_screens::SetShown;
using shop_screens::SetText;
using Kind = ShopListItemObj::ShopListItemType;

}  // namespace

void GearDropCanvas::Start() {
  if (itemObj) {
    if (icon) icon->sprite = itemObj->sprite;
    // Hats and glasses leave both texts as the template has them.
    if (itemObj->listItemType == Kind::Bullet) {
      SetText(nameDisplay, itemObj->listItemName);
      SetText(perkDisplay, itemObj->perk);
    }
  }
  // This override replaces the base Start, so the base set-up has to be called explicitly.
  VideoClaimScreen::Start();
}

void GearDropCanvas::Grant() {
  // Only bullet skins, hats and glasses drop; the mission counts the claim whatever the item.
  const Kind kind = itemObj ? itemObj->listItemType : Kind::Trail;
  // With no item, kind is Trail, which fails this test, so itemObj is not dereferenced when empty.
  if (kind == Kind::Bullet || kind == Kind::Hat || kind == Kind::Glasses) {
    item_store::SetOwned(kind, itemObj->id);
    item_store::SetEquippedId(kind, itemObj->id);
    LogItemClaimed(*itemObj, ItemClaim{});
  }
  if (MissionManager* missions = MissionManager::instance.Get())
    missions->TryLogMissionEvent(MissionObj::MissionType::UnlockGearRV);
}

void GearDropCanvas::ShowWinCanvas() {
  // The screen's own template comes first, the level's is the fallback.
  shop_screens::Create(world(), winCanvas ? winCanvas : shop_screens::LevelWinCanvas());
  // The screen sits inside the level's gear drop object, which stays.
  gameObject().SetActive(false);
}

void GearDropCanvas::Reflect(engine::TypeBuilder<GearDropCanvas>& t) {
  t.Field("itemObj", &GearDropCanvas::itemObj)
      .Field("icon", &GearDropCanvas::icon)
      .Field("winCanvas", &GearDropCanvas::winCanvas)
      .Field("nameDisplay", &GearDropCanvas::nameDisplay)
      .Field("perkDisplay", &GearDropCanvas::perkDisplay)
      .Operation("ShowWinCanvas", &GearDropCanvas::ShowWinCanvas);
}

}  // namespace Torvex
