#pragma once
// The item offer after certain wins (the bullet offer after HighestLevel 8, 28, 48, …; the gear offer
// after 23, 43, …). Each slot offers one random item the player does not own yet, for coins or for a
// rewarded video (at HighestLevel 8 every slot offers its fixed `newRVOrderSkin`); a bought item is
// equipped at once, and the slots' status texts show which bought one is worn ("SELECTED") and which
// can be put on ("EQUIP"). Closing the offer opens the win screen the level flow handed in.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/scene/template.h"
#include "engine/ui/text.h"
#include "game/services/rewarded_offer.h"
#include "game/shops/shop_list_item_obj.h"

namespace Torvex {

class BuyItemSlot;

class BuyItemCanvas : public engine::Component {
 public:
  static inline engine::Ref<BuyItemCanvas> instance;

  std::vector<engine::Ref<BuyItemSlot>> slots;
  std::shared_ptr<const engine::Template> winCanvas;  // set by the level flow
  float lowCost = 0;
  float highCost = 0;

  // Every other bought slot now reads "EQUIP".
  void OnItemEquip(int slotIndex);
  void CloseCanvas();
  void InitSlots() {}

  static void Reflect(engine::TypeBuilder<BuyItemCanvas>& t);

 protected:
  void Awake() override { instance = this; }
};

class BuyItemSlot : public engine::Component {
 public:
  // --- level design data ---
  int slotIndex = 0;
  std::vector<std::shared_ptr<const ShopListItemObj>> possibleSkins;
  bool isRewardAd = false;
  float cost = 0;
  std::shared_ptr<const ShopListItemObj> newRVOrderSkin;  // the fixed offer at HighestLevel 8
  engine::Ref<engine::GameObject> skinIconParent;
  engine::Ref<engine::GameObject> greenButton;
  engine::Ref<engine::GameObject> purpleButton;
  engine::Ref<engine::GameObject> costDisplay;
  engine::Ref<engine::GameObject> statusDisplay;
  engine::Ref<engine::GameObject> adsDisplay;
  engine::Ref<engine::Text> costText;
  engine::Ref<engine::Text> statusText;
  engine::Ref<engine::Text> nameDisplay;
  engine::Ref<engine::Text> perkDisplay;

  // --- run-time state ---
  std::shared_ptr<const ShopListItemObj> selectedSkin;
  bool unlocked = false;
  bool rvClicked = false;

  void SetSlot();
  // Buys (coins or video) while locked; equips once bought.
  void OnClick();
  void UnlockSkin();

  static void Reflect(engine::TypeBuilder<BuyItemSlot>& t);

 protected:
  void Start() override { SetSlot(); }

 private:
  void OnVideoReward();
  void ShowBought();

  // Made with the slot's item: its placement says bullet or gear. UnlockSkin restarts the cool-down,
  // for coins and video alike, so the offer does not.
  std::unique_ptr<RewardedOffer> offer_;
};

}  // namespace Torvex
