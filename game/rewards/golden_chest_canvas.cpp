/*
 * Runs the chest openings, with a count in the canvas deciding what each one gives. A pressed slot
 * finds the canvas through its static instance, reads unlockedChest, shows its reward and then
 * calls OnChestUnlock, which raises the count. That order matters: when the slot reads the count,
 * it must still be the number of chests opened before this one. Slots pay the coins themselves,
 * while the canvas grants the best item.
 */
#include "game/rewards/golden_chest_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"
#include "game/rewards/golden_chest_rewards.h"
#include "game/screens/shown.h"
#include "game/services/ads_manager.h"

namespace Torvex {
namespace {

// A bullet skin's picture fills its frame; a wearable's is drawn smaller.
void ShowItemPicture(engine::Image* image, const ShopListItemObj& item) {
  if (image == nullptr) return;
  image->sprite = item.sprite;
  const float scale = item.listItemType == ShopListItemObj::ShopListItemType::Bullet ? 1.0f : 0.7f;
  // The scale is set outright rather than multiplied, so drawing the same image again does not
  // shrink it further.
  image->transform().SetLocalScale({scale, scale, scale});
}

}  // namespace

void GoldenChestCanvas::Awake() { instance = this; }

void GoldenChestCanvas::Start() {
  // Chosen once and kept, because the choice can be random: the item shown now must be the one
  // OnChestUnlock grants later.
  bestItem_ = golden_chest::ChooseBestItem(possibleBestItems);
  ShowBestItem();
}

void GoldenChestCanvas::ShowBestItem() {
  if (!bestItem_) return;
  ShowItemPicture(bestItemIcon.Get(), *bestItem_);
  if (nameDisplay) nameDisplay->text = bestItem_->listItemName;
  if (perkDisplay) perkDisplay->text = bestItem_->perk;
  // Each slot gets the picture in advance, since any of them may turn out to be the third one
  // opened.
  for (const auto& slot : chestSlots) {
    if (slot && slot->skinIcon) ShowItemPicture(slot->skinIcon->GetComponent<engine::Image>(), *bestItem_);
  }
}

void GoldenChestCanvas::OnChestUnlock() {
  const int before = unlockedChest;
  unlockedChest += 1;
  if (before == 0) {
    // Every further chest costs a video.
    for (const auto& slot : chestSlots) {
      if (!slot) continue;
      SetShown(slot->getText, false);
      SetShown(slot->adsIcon, true);
    }
  }
  // The count is already raised here, so the third opening arrives as 3 and passes the test, while
  // the second arrives as 2 and does not.
  if (unlockedChest > 2 && bestItem_) golden_chest::GrantItem(*bestItem_);
}

void GoldenChestCanvas::CloseCanvas() {
  if (closed) return;
  closed = true;
  // Runs even if no chest was opened, so leaving the screen gives up the keys.
  SaveManager::SetGoldenKeyCount(0);
  std::shared_ptr<const engine::Template> next = winCanvas;
  if (!next && LevelManager::instance) next = LevelManager::instance->winCanvas;
  if (next) engine::Instantiate(world(), *next);
  world().Destroy(gameObject());
}

void GoldenChestCanvas::Reflect(engine::TypeBuilder<GoldenChestCanvas>& t) {
  t.Field("chestSlots", &GoldenChestCanvas::chestSlots)
      .Field("possibleBestItems", &GoldenChestCanvas::possibleBestItems)
      .Field("bestItemIcon", &GoldenChestCanvas::bestItemIcon)
      .Field("nameDisplay", &GoldenChestCanvas::nameDisplay)
      .Field("perkDisplay", &GoldenChestCanvas::perkDisplay)
      .Field("winCanvas", &GoldenChestCanvas::winCanvas)
      .State("unlockedChest", &GoldenChestCanvas::unlockedChest)
      .Operation("OnChestUnlock", &GoldenChestCanvas::OnChestUnlock)
      .Operation("CloseCanvas", &GoldenChestCanvas::CloseCanvas);
}

void GoldenChestSlot::UnlockChest() {
  GoldenChestCanvas* screen = GoldenChestCanvas::instance.Get();
  if (unlocked || screen == nullptr) return;
  if (screen->unlockedChest == 0) {
    // Set before paying, so another press on this chest returns at the check above.
    unlocked = true;
    Open();
    SetShown(coinIcon, true);
    if (coinText) coinText->text = "x150";
    SetShown(skinIcon, false);
    golden_chest::PayCoins(GoldenChestCanvas::kFreeCoins, /*spendKeys=*/true);
    // Comes last: it raises the count to 1, which sends the next chest pressed down the video
    // path.
    screen->OnChestUnlock();
    return;
  }
  switch (offer_.Show([this] { Reward(); })) {
    case RewardedOffer::Result::NoAdManager:
      Reward();  // without an ad manager the video's reward comes at once
      break;
    case RewardedOffer::Result::NotReady:
      // The slot stays locked, so the player can press again once a video has loaded.
      AdsManager::instance->LoadRewardedAd();
      break;
    case RewardedOffer::Result::Shown:
      break;
  }
}

// Both conditions are tested again because this may run well after the press. The reward depends
// on the count at this moment, not at the press: 1 gives the coins, 2 shows the item.
void GoldenChestSlot::Reward() {
  GoldenChestCanvas* screen = GoldenChestCanvas::instance.Get();
  if (unlocked || screen == nullptr) return;
  unlocked = true;
  Open();
  if (screen->unlockedChest == 1) {
    SetShown(coinIcon, true);
    if (coinText) coinText->text = "x750";
    SetShown(skinIcon, false);
    golden_chest::PayCoins(GoldenChestCanvas::kVideoCoins, /*spendKeys=*/false);
  } else {
    SetShown(coinIcon, false);
    SetShown(skinIcon, true);
    if (coinText) coinText->gameObject().SetActive(false);
  }
  // For the item this call does the granting: the count goes from 2 to 3 and the canvas stores it.
  screen->OnChestUnlock();
}

void GoldenChestSlot::Open() {
  SetShown(lockedChest, false);
  SetShown(unlockedChest, true);
}

void GoldenChestSlot::Reflect(engine::TypeBuilder<GoldenChestSlot>& t) {
  t.Field("lockedChest", &GoldenChestSlot::lockedChest)
      .Field("unlockedChest", &GoldenChestSlot::unlockedChest)
      .Field("getText", &GoldenChestSlot::getText)
      .Field("adsIcon", &GoldenChestSlot::adsIcon)
      .Field("coinIcon", &GoldenChestSlot::coinIcon)
      .Field("coinText", &GoldenChestSlot::coinText)
      .Field("skinIcon", &GoldenChestSlot::skinIcon)
      .State("unlocked", &GoldenChestSlot::unlocked)
      .Operation("UnlockChest", &GoldenChestSlot::UnlockChest);
}

}  // namespace Torvex
