#pragma once
// The seven look slots as they are seen: each object that shows a slot (the shooter's clothes, his
// gun, the bullet, its trail) carries the slot's controller, whose `skinParent` holds one variant
// child per item. SetSkin shows exactly the variant of the stored ID and hides the others; with no
// match nothing of the slot shows (hat and glasses 0 = none worn).
//
// Clothes, bullet and gun follow SkinManager::onSkinUpdate from their start; the trail does not: a
// trail chosen in the shop shows from the next time a trail object starts. The gun's variants are
// matched by position (child i is gun i + 1), the others by their SkinIdentifier.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class SkinController : public engine::Component {
 public:
  engine::Ref<engine::GameObject> skinParent;

  virtual void SetSkin();

  static void Reflect(engine::TypeBuilder<SkinController>& t) {
    t.Field("skinParent", &SkinController::skinParent).Operation("SetSkin", &SkinController::SetSkin);
  }

 protected:
  void Start() override;
  void OnDestroy() override;
  // The stored ID of the slot.
  virtual int StoredId() const = 0;
  virtual bool FollowsUpdates() const { return true; }

 private:
  engine::Connection update_;
};

#define TORVEX_SKIN_CONTROLLER(Name)   \
  class Name : public SkinController { \
   protected:                          \
    int StoredId() const override;     \
  };

TORVEX_SKIN_CONTROLLER(BulletSkinController)
TORVEX_SKIN_CONTROLLER(HatSkinController)
TORVEX_SKIN_CONTROLLER(GlassesSkinController)
TORVEX_SKIN_CONTROLLER(TopSkinController)
TORVEX_SKIN_CONTROLLER(BottomSkinController)
#undef TORVEX_SKIN_CONTROLLER

class GunSkinController : public SkinController {
 public:
  void SetSkin() override;

 protected:
  int StoredId() const override;
};

class TrailSkinController : public SkinController {
 public:
  static inline engine::Ref<TrailSkinController> instance;

 protected:
  void Awake() override { instance = this; }
  int StoredId() const override;
  bool FollowsUpdates() const override { return false; }
};

}  // namespace Torvex
