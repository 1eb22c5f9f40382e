#pragma once
// A level's gear drop: after the win the level flow asks whether an item is ready and opens the gear
// drop screen, which offers it for a rewarded video. The item is the level's designed one, or — when
// there is none or the player owns it — a random bullet skin he does not own. With every bullet skin
// owned nothing is offered. (Ownership is looked up in the bullet list whatever the item's kind.)
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "game/shops/shop_category_obj.h"

namespace Torvex {

class GearDropHandler : public engine::Component {
 public:
  static inline engine::Ref<GearDropHandler> instance;

  engine::Ref<engine::GameObject> gearDropCanvas;  // inactive until opened
  std::shared_ptr<const ShopListItemObj> itemObj;
  std::shared_ptr<const ShopCategoryObj> bulletSkinCategory;

  // True when there is nothing left to offer; false with an item ready in itemObj.
  virtual bool GearUnlocked();
  virtual void OpenGearDropCanvas();

  static void Reflect(engine::TypeBuilder<GearDropHandler>& t);

 protected:
  void Awake() override { instance = this; }
};

}  // namespace Torvex
