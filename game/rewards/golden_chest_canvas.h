#pragma once
// The golden chest screen, opened by the level flow after a win while the player holds a golden key.
// Three closed chests: the first opened is free (150 coins); each further one costs a rewarded video
// (placement "golden_key"): the second opened pays 750 coins, the third the best item, chosen and
// shown when the screen starts. The opening order decides the reward, not the slot. The first
// opening spends the keys (golden_chest_rewards.h); leaving spends any left and opens the win screen.
//
//   unlockedChest 0 → 1 (free) → 2 (video) → 3 (video, best item) ; CloseCanvas → win screen
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/rewarded_offer.h"
#include "game/shops/shop_list_item_obj.h"

namespace Torvex {

class GoldenChestSlot;

class GoldenChestCanvas : public engine::Component {
 public:
  static inline engine::Ref<GoldenChestCanvas> instance;
  static constexpr float kFreeCoins = 150;
  static constexpr float kVideoCoins = 750;

  // --- level design data (the screen's template) ---
  std::vector<engine::Ref<GoldenChestSlot>> chestSlots;
  // The pool of best items; its first entry is the fixed early prize.
  std::vector<std::shared_ptr<const ShopListItemObj>> possibleBestItems;
  engine::Ref<engine::Image> bestItemIcon;
  engine::Ref<engine::Text> nameDisplay;
  engine::Ref<engine::Text> perkDisplay;
  std::shared_ptr<const engine::Template> winCanvas;  // set by the level flow

  // --- run-time state ---
  int unlockedChest = 0;  // chests opened so far

  const ShopListItemObj* bestItem() const { return bestItem_.get(); }
  void OnChestUnlock();
  void CloseCanvas();

  static void Reflect(engine::TypeBuilder<GoldenChestCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ShowBestItem();

  std::shared_ptr<const ShopListItemObj> bestItem_;
  bool closed = false;
};

class GoldenChestSlot final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::GameObject> lockedChest;
  engine::Ref<engine::GameObject> unlockedChest;
  engine::Ref<engine::GameObject> getText;  // the free-open label
  engine::Ref<engine::GameObject> adsIcon;  // the video mark
  engine::Ref<engine::GameObject> coinIcon;
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::GameObject> skinIcon;

  // --- run-time state ---
  bool unlocked = false;

  // The chest's button: free while none is open, else a rewarded video.
  void UnlockChest();

  static void Reflect(engine::TypeBuilder<GoldenChestSlot>& t);

 private:
  void Reward();
  void Open();

  // The chest's video does not restart the interstitial cool-down.
  RewardedOffer offer_{Placement::GoldenKey, RewardedOffer::ResetsCoolDown::No};
};

}  // namespace Torvex
