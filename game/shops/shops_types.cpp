/*
 * Enters the types of this folder in the engine's type registry, each under a text name. Data
 * assets and plain structs go in as records, and objects that live in a scene go in as components.
 * Helpers such as RewardedOffer are neither and have no entry.
 */
#include "game/shops/shops_types.h"

#include "engine/core/reflect.h"
#include "game/shops/bullet_skin_shop_canvas.h"
#include "game/shops/buy_item_canvas.h"
#include "game/shops/gun_canvas.h"
#include "game/shops/gun_category_obj.h"
#include "game/shops/gun_item_obj.h"
#include "game/shops/gun_model_spin.h"
#include "game/shops/gun_unlock_canvas.h"
#include "game/shops/inventory.h"
#include "game/shops/perk_manager.h"
#include "game/shops/random_skin_unlock_canvas.h"
#include "game/shops/shop_category_obj.h"
#include "game/shops/shop_list_item_obj.h"
#include "game/shops/skin_controllers.h"
#include "game/shops/skin_identifier.h"
#include "game/shops/skin_manager.h"
#include "game/shops/video_claim_screen.h"

namespace Torvex {

// Registration is explicit: a new record or component here needs its own line as well as its
// Reflect function. Apart from the nested GunCategorySlot, each string equals the class name.
void RegisterShopsTypes() {
  auto& registry = engine::TypeRegistry::Get();
  // ShopListItemObj is the data of one item; the similarly named ShopListItem further down is a
  // component.
  registry.RegisterRecord<ShopListItemObj>("ShopListItemObj");
  registry.RegisterRecord<ShopCategoryObj>("ShopCategoryObj");
  registry.RegisterRecord<GunItemObj>("GunItemObj");
  registry.RegisterRecord<GunCategoryObj>("GunCategoryObj");
  // The struct is nested in GunCanvas but is registered under its short name, without the outer
  // class.
  registry.RegisterRecord<GunCanvas::GunCategorySlot>("GunCategorySlot");

  registry.RegisterComponent<SkinManager>("SkinManager");
  registry.RegisterComponent<SkinIdentifier>("SkinIdentifier");
  // The base of the slot controllers. It has a pure virtual StoredId, so only the derived types
  // can be instantiated.
  registry.RegisterComponent<SkinController>("SkinController");
  // The second template argument names the base class. The slot controllers declare no Reflect of
  // their own: skinParent and SetSkin are described once, in SkinController.
  registry.RegisterComponent<BulletSkinController, SkinController>("BulletSkinController");
  registry.RegisterComponent<TrailSkinController, SkinController>("TrailSkinController");
  registry.RegisterComponent<HatSkinController, SkinController>("HatSkinController");
  registry.RegisterComponent<GlassesSkinController, SkinController>("GlassesSkinController");
  registry.RegisterComponent<TopSkinController, SkinController>("TopSkinController");
  registry.RegisterComponent<BottomSkinController, SkinController>("BottomSkinController");
  registry.RegisterComponent<GunSkinController, SkinController>("GunSkinController");
  registry.RegisterComponent<PerkManager>("PerkManager");
  registry.RegisterComponent<GunModelSpin>("GunModelSpin");

  registry.RegisterComponent<GunCanvas>("GunCanvas");
  registry.RegisterComponent<GunUnlockCanvas>("GunUnlockCanvas");
  registry.RegisterComponent<GunRVUpgradeCanvas>("GunRVUpgradeCanvas");

  registry.RegisterComponent<ShopDatabase>("ShopDatabase");
  registry.RegisterComponent<InventoryController>("InventoryController");
  registry.RegisterComponent<CategoryListItemController>("CategoryListItemController");
  registry.RegisterComponent<ShopListItem>("ShopListItem");
  registry.RegisterComponent<BulletSkinShopCanvas>("BulletSkinShopCanvas");
  registry.RegisterComponent<BuyItemCanvas>("BuyItemCanvas");
  registry.RegisterComponent<BuyItemSlot>("BuyItemSlot");
  registry.RegisterComponent<VideoClaimScreen>("VideoClaimScreen");
  // The base is named here because this screen's own Reflect lists only the members it adds.
  registry.RegisterComponent<RandomSkinUnlockCanvas, VideoClaimScreen>("RandomSkinUnlockCanvas");
}

}  // namespace Torvex
