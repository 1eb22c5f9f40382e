#pragma once
// The announcement of a newly available gun category after a won level: it names the sniper rifle
// (when the level just won is the sniper rifle's unlock level) or else the assault rifle, shows its
// model, and its one button opens the armory on that category with its first gun equipped; closing
// the armory then opens the win screen. It raises the gun tab's badge and hides the level's screens.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/services/app_events.h"
#include "game/services/rewarded_offer.h"
#include "game/shops/gun_category_obj.h"

namespace Torvex {

class GunUnlockCanvas : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::Canvas> canvas;
  std::shared_ptr<const engine::Template> gunCanvas;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::GameObject> sniperRifle;
  engine::Ref<engine::GameObject> assaultRifle;
  std::shared_ptr<const GunCategoryObj> sniperObj;

  // --- run-time state ---
  bool sniperUnlocked = false;

  void NextButton();

  static void Reflect(engine::TypeBuilder<GunUnlockCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;
};

// The video upgrade offer the armory opens when the player cannot afford the next upgrade: a video
// gives it for free; the player may decline after 2 s. With no ad manager the upgrade is given at
// once. Unlike other offers its reward leaves the interstitial cool-down alone.
class GunRVUpgradeCanvas : public engine::Component {
 public:
  engine::Ref<engine::GameObject> noThanksButton;

  void UpgradeGun();
  void NoThanks();

  static void Reflect(engine::TypeBuilder<GunRVUpgradeCanvas>& t);

 protected:
  void Start() override;

 private:
  void Reward();
  engine::Sequence ShowNoThanks();

  // Its reward leaves the interstitial cool-down alone.
  RewardedOffer offer_{Placement::GunUpgrade, RewardedOffer::ResetsCoolDown::No};
};

}  // namespace Torvex
