#include "game/rewards/golden_chest_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/scene/instantiate.h"
#include "game/flow/level_manager.h"
#include "game/progress/currency_manager.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"
#include "game/services/ads_manager.h"

namespace Torvex {
namespace {

void PayCoins(float amount) {
  const float prev = SaveManager::Coins();
  SaveManager::SetCoins(prev + amount);
  if (CurrencyManager::instance) CurrencyManager::instance->AddCoins(prev, prev + amount);
}

}  // namespace

void GoldenChestCanvas::Awake() { instance = this; }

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
}

void GoldenChestCanvas::CloseCanvas() {
  if (closed) return;
  closed = true;
  SaveManager::SetGoldenKeyCount(0);
  std::shared_ptr<const engine::Template> next = winCanvas;
  if (!next && LevelManager::instance) next = LevelManager::instance->winCanvas;
  if (next) engine::Instantiate(world(), *next);
  world().Destroy(gameObject());
}

void GoldenChestCanvas::Reflect(engine::TypeBuilder<GoldenChestCanvas>& t) {
  t.Field("chestSlots", &GoldenChestCanvas::chestSlots)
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
    unlocked = true;
    Open();
    SetShown(coinIcon, true);
    if (coinText) coinText->text = "x150";
    SetShown(skinIcon, false);
    PayCoins(GoldenChestCanvas::kFreeCoins);
    screen->OnChestUnlock();
    return;
  }
  switch (offer_.Show([this] { Reward(); })) {
    case RewardedOffer::Result::NoAdManager:
      Reward();  // without an ad manager the video's reward comes at once
      break;
    case RewardedOffer::Result::NotReady:
      AdsManager::instance->LoadRewardedAd();
      break;
    case RewardedOffer::Result::Shown:
      break;
  }
}

void GoldenChestSlot::Reward() {
  GoldenChestCanvas* screen = GoldenChestCanvas::instance.Get();
  if (unlocked || screen == nullptr) return;
  unlocked = true;
  Open();
  if (screen->unlockedChest == 1) {
    SetShown(coinIcon, true);
    if (coinText) coinText->text = "x750";
    SetShown(skinIcon, false);
    PayCoins(GoldenChestCanvas::kVideoCoins);
  } else {
    SetShown(coinIcon, false);
    SetShown(skinIcon, true);
    if (coinText) coinText->gameObject().SetActive(false);
  }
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
