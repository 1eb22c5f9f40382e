#pragma once
// The home tab bar shown before the shot: the gun armory, the bullet skin shop, the gear (look)
// screen and the missions, each tab with a red badge. The level flow creates it at every level start
// and hides it when the bullet is fired.
//
// Badges follow their flags in the progress store (1 = shown). Only the gun badge is ever raised —
// here, when some gun can be upgraded now, and by the gun-unlocked offer; the others are only cleared
// when their tab is opened. With the remote switch gun_meta off the gun tab is locked: its cover and
// lock picture show and no badge is touched. A tab whose screen has no template yet opens nothing.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "game/shops/gun_category_obj.h"

namespace Torvex {

class TabsCanvas : public engine::Component {
 public:
  static inline engine::Ref<TabsCanvas> instance;

  // --- level design data ---
  std::shared_ptr<const engine::Template> bulletSkinCanvas;
  std::shared_ptr<const engine::Template> gearEquipCanvas;
  std::shared_ptr<const engine::Template> missionsCanvas;
  std::shared_ptr<const engine::Template> gunCanvas;
  engine::Ref<engine::GameObject> gunTutContent;   // the pointer that teaches the gun tab
  engine::Ref<engine::GameObject> gunButtonBlock;  // the cover that blocks the gun tab
  std::shared_ptr<const engine::Sprite> gunSprite;
  std::shared_ptr<const engine::Sprite> lockSprite;
  engine::Ref<engine::Image> gunImg;  // the gun tab's icon
  engine::Ref<engine::GameObject> gunNotification;
  engine::Ref<engine::GameObject> bulletNotification;
  engine::Ref<engine::GameObject> lookNotification;
  engine::Ref<engine::GameObject> missionNotification;
  std::shared_ptr<GunCategoryObj> pistolCategory;
  std::shared_ptr<GunCategoryObj> sniperRifleCategory;
  std::shared_ptr<GunCategoryObj> assaultRifleCategory;

  // --- run-time state ---
  float gun_meta = 1;  // the remote switch; 1 when there is no remote variables manager

  // --- bound to the tab buttons ---
  void OpenGunCanvas();
  void OpenBulletSkinCanvas();
  void OpenGearEquipCanvas();
  void OpenMissionsCanvas();

  // Only while gun_meta is 1: stores the flag and shows or hides the badge. Otherwise hides the badge
  // and leaves the stored flag alone.
  void ToggleGunNotification(bool state);
  void ToggleBulletNotification(bool state);
  void ToggleLookNotification(bool state);
  void ToggleMissionNotification(bool state);
  // Whether some gun category can be upgraded now with the coins the player has.
  bool CanShowGunNotification() const;
  // Each badge shown exactly when its stored flag is 1.
  void SetNotifications();

  static void Reflect(engine::TypeBuilder<TabsCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Open(const std::shared_ptr<const engine::Template>& screen);
};

}  // namespace Torvex
