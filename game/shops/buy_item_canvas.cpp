/*
 * Offers skins for coins or for a rewarded video and equips what was bought. SetSlot picks a
 * slot's skin and must come first, since a click without one does nothing. OnClick then equips an
 * unlocked skin or asks for payment. Both ways of paying end in UnlockSkin, which stores the
 * ownership and calls OnClick again, this time to equip. The equipping slot reports to the canvas,
 * which relabels the other unlocked slots.
 */
#include "game/shops/buy_item_canvas.h"

#include <cstddef>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/missions/mission_manager.h"
#include "game/progress/general_format.h"
#include "game/progress/save_manager.h"
#include "game/services/ads_manager.h"
#include "game/services/app_events.h"
#include "game/shops/coin_purchase.h"
#include "game/shops/item_claims.h"
#include "game/shops/item_store.h"
#include "game/shops/screen_helpers.h"
#include "game/shops/skin_identifier.h"

namespace Torvex {
namespace {

using shop_screens::SetShown;
using shop_screens::SetText;
using Kind = ShopListItemObj::ShopListItemType;

}  // namespace

// --- the offer screen ---

void BuyItemCanvas::OnItemEquip(int slotIndex) {
  for (const auto& ref : slots) {
    BuyItemSlot* slot = ref.Get();
    // A locked slot is still for sale and keeps its text. Slots need different indices: two with
    // the same one would both go on showing "SELECTED".
    if (slot == nullptr || slot->slotIndex == slotIndex || !slot->unlocked) continue;
    SetText(slot->statusText, "EQUIP");
  }
}

void BuyItemCanvas::CloseCanvas() {
  // Closing leads on to the win screen, whether or not something was bought.
  shop_screens::Create(world(), winCanvas);
  world().Destroy(shop_screens::TopLevel(gameObject()));
}

void BuyItemCanvas::Reflect(engine::TypeBuilder<BuyItemCanvas>& t) {
  t.Field("slots", &BuyItemCanvas::slots)
      .Field("winCanvas", &BuyItemCanvas::winCanvas)
      .Field("lowCost", &BuyItemCanvas::lowCost)
      .Field("highCost", &BuyItemCanvas::highCost)
      .Operation("OnItemEquip", &BuyItemCanvas::OnItemEquip)
      .Operation("CloseCanvas", &BuyItemCanvas::CloseCanvas)
      .Operation("InitSlots", &BuyItemCanvas::InitSlots);
}

// --- one slot ---

void BuyItemSlot::SetSlot() {
  SetText(statusText, "");
  SetText(costText, GeneralFormat(cost));

  // Holds positions in `possibleSkins`, not ids. With five entries, the first owned and the third
  // a trail, it becomes 1, 3, 4.
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < possibleSkins.size(); ++i) {
    const auto& item = possibleSkins[i];
    if (!item || item->listItemType == Kind::Trail) continue;
    if (!item_store::IsOwned(item->listItemType, item->id)) candidates.push_back(i);
  }
  // Checked before the fixed item below, so a slot with nothing left to sell disappears even at
  // the level that has one. `selectedSkin` is not set in that case.
  if (candidates.empty()) {
    gameObject().SetActive(false);
    return;
  }
  // The fixed item does not pass through the ownership filter above, which is why OnClick looks at
  // ownership again before taking payment.
  if (SaveManager::HighestLevel() == 8 && newRVOrderSkin) {
    selectedSkin = newRVOrderSkin;
  } else {
    // The random number is a position in `candidates`, so its upper bound has to be exclusive:
    // three candidates allow 0, 1 or 2.
    selectedSkin = possibleSkins[candidates[engine::random::Range(0, static_cast<int>(candidates.size()))]];
  }
  if (engine::GameObject* icons = skinIconParent.Get())
    ShowMatchingVariant(*icons, selectedSkin->id, &selectedSkin->listItemType);
  SetText(nameDisplay, selectedSkin->listItemName);
  SetText(perkDisplay, selectedSkin->perk);
}

void BuyItemSlot::OnClick() {
  if (!selectedSkin) return;
  // Reached by a player's click on a bought slot and also by the calls from within this class,
  // right after ShowBought has set `unlocked`.
  if (unlocked) {
    item_store::SetEquippedId(selectedSkin->listItemType, selectedSkin->id);
    SetText(statusText, "SELECTED");
    if (BuyItemCanvas* screen = BuyItemCanvas::instance.Get()) screen->OnItemEquip(slotIndex);
    SetShown(adsDisplay, false);
    return;
  }
  // Already owned (the same fixed item offered in another slot and bought there): it is put on
  // without being paid for again.
  if (item_store::IsOwned(selectedSkin->listItemType, selectedSkin->id)) {
    // ShowBought must come first. It sets `unlocked`, so the nested OnClick takes the equip branch
    // and returns; without it the call would come back here without end.
    ShowBought();
    OnClick();
    return;
  }
  if (isRewardAd) {
    // Made at the first click and kept for later ones. Whatever is not a bullet uses the gear
    // placement.
    if (!offer_) {
      const bool bullet = selectedSkin->listItemType == Kind::Bullet;
      offer_ = std::make_unique<RewardedOffer>(bullet ? Placement::BulletShop : Placement::GearShop,
                                               RewardedOffer::ResetsCoolDown::No);
    }
    // rvClicked is set before the offer's first event, as a video may pay in the same frame.
    const bool wasClicked = rvClicked;
    rvClicked = true;
    switch (offer_->Show([this] { OnVideoReward(); })) {
      case RewardedOffer::Result::Shown:
        break;
      // With no ad manager the item is handed over without a video. The flag is put back first,
      // because UnlockSkin reads it for the claim's purchase type.
      case RewardedOffer::Result::NoAdManager:
        rvClicked = wasClicked;
        UnlockSkin();
        break;
      // Nothing is unlocked. A video is requested so that a later click may find one ready, and
      // the flag returns to its value before this click.
      case RewardedOffer::Result::NotReady:
        rvClicked = wasClicked;
        if (AdsManager* ads = AdsManager::instance.Get()) ads->LoadRewardedAd();
        break;
    }
    // A video slot ends here whatever the result, so it never goes on to charge coins.
    return;
  }
  // The coins and the item are stored together.
  if (!BuyWithCoins(cost, [this] { UnlockSkin(); })) shop_screens::ShowNotEnoughCoins(world());
}

// The video's way into UnlockSkin. Bullets and other gear count toward different missions, and
// without a mission manager the item is unlocked all the same.
void BuyItemSlot::OnVideoReward() {
  if (MissionManager* missions = MissionManager::instance.Get())
    missions->TryLogMissionEvent(selectedSkin->listItemType == Kind::Bullet
                                     ? MissionObj::MissionType::UnlockBulletRV
                                     : MissionObj::MissionType::UnlockGearRV);
  SetShown(adsDisplay, false);
  UnlockSkin();
}

void BuyItemSlot::UnlockSkin() {
  // A second call, for instance from a repeated reward, stops here, so the item is not claimed and
  // counted twice.
  if (!selectedSkin || unlocked) return;
  // The item, its count and its equipping are stored together (with the coins, when bought).
  engine::Prefs::Transaction unlock;
  item_store::SetOwned(selectedSkin->listItemType, selectedSkin->id);
  ItemClaim claim;
  // `rvClicked` tells the two ways of paying apart, so it has to be settled before this method is
  // called.
  claim.purchaseType = rvClicked ? "rv" : "coins";
  LogItemClaimed(*selectedSkin, claim);
  if (AdsManager* ads = AdsManager::instance.Get()) ads->TryResetInterstitialTimer();
  ShowBought();
  // Equips through the click path, as `unlocked` is now true. The equipped id is written inside
  // the transaction, which is why Commit comes after this call.
  OnClick();
  unlock.Commit();
}

// Changes the slot's look and its flag but stores nothing; both callers follow it with OnClick,
// which equips the skin and sets the status text.
void BuyItemSlot::ShowBought() {
  SetShown(greenButton, false);
  SetShown(costDisplay, false);
  SetShown(purpleButton, true);
  SetShown(statusDisplay, true);
  unlocked = true;
}

void BuyItemSlot::Reflect(engine::TypeBuilder<BuyItemSlot>& t) {
  // `offer_` is not listed: OnClick makes a new one whenever it is missing.
  t.Field("slotIndex", &BuyItemSlot::slotIndex)
      .Field("possibleSkins", &BuyItemSlot::possibleSkins)
      .Field("isRewardAd", &BuyItemSlot::isRewardAd)
      .Field("cost", &BuyItemSlot::cost)
      .Field("newRVOrderSkin", &BuyItemSlot::newRVOrderSkin)
      .Field("skinIconParent", &BuyItemSlot::skinIconParent)
      .Field("greenButton", &BuyItemSlot::greenButton)
      .Field("purpleButton", &BuyItemSlot::purpleButton)
      .Field("costDisplay", &BuyItemSlot::costDisplay)
      .Field("statusDisplay", &BuyItemSlot::statusDisplay)
      .Field("adsDisplay", &BuyItemSlot::adsDisplay)
      .Field("costText", &BuyItemSlot::costText)
      .Field("statusText", &BuyItemSlot::statusText)
      .Field("nameDisplay", &BuyItemSlot::nameDisplay)
      .Field("perkDisplay", &BuyItemSlot::perkDisplay)
      .State("selectedSkin", &BuyItemSlot::selectedSkin)
      .State("unlocked", &BuyItemSlot::unlocked)
      .State("rvClicked", &BuyItemSlot::rvClicked)
      .Operation("SetSlot", &BuyItemSlot::SetSlot)
      .Operation("OnClick", &BuyItemSlot::OnClick)
      .Operation("UnlockSkin", &BuyItemSlot::UnlockSkin);
}

}  // namespace Torvex
