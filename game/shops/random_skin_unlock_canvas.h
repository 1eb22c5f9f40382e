#pragma once
// The free bullet skin the win screen's bar leads to: a skin the player does not own yet (bullet 8
// at HighestLevel 5, bullet 18 at 15, otherwise a random locked one, preferring IDs 6 and up), offered
// for one rewarded video. The player may decline once the button shows after 2 s of real time; either
// way the next level is loaded from here. A claimed skin is owned and equipped in the store; models
// and perks follow when they are next made.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"
#include "game/shops/shop_list_item_obj.h"
#include "game/shops/video_claim_screen.h"

namespace Torvex {

class RandomSkinUnlockCanvas : public VideoClaimScreen {
 public:
  // --- level design data ---
  std::vector<std::shared_ptr<const ShopListItemObj>> bulletSkinObjs;
  engine::Ref<engine::GameObject> bulletSkinParent;
  engine::Ref<engine::Text> bulletNameDisplay;
  engine::Ref<engine::Text> perkDisplay;

  // --- run-time state ---
  std::vector<int> tempBullets;  // the owned list read at opening, with the pick set
  int unlockedBulletID = 0;

  void ShowRandomBullet();
  void LoadNextLevel();

  static void Reflect(engine::TypeBuilder<RandomSkinUnlockCanvas>& t);

 protected:
  void Start() override;
  void Grant() override;

 private:
  const ShopListItemObj* PickedItem() const;
};

}  // namespace Torvex
