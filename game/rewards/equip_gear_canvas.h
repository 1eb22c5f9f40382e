#pragma once
// The look screen the gear tab opens: the inventory's wearable pages (hats first, then glasses, …)
// chosen by tabs, with the equipped bullet's perk. While open it hides the level's other screens.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/shops/inventory.h"
#include "game/shops/screen_helpers.h"

namespace Torvex {

class EquipGearCanvas : public engine::Component {
 public:
  static inline engine::Ref<EquipGearCanvas> instance;

  engine::Ref<engine::Text> perkText;
  std::vector<engine::Ref<engine::GameObject>> selectedCategoryImage;
  std::vector<engine::Ref<engine::GameObject>> categoryRefs;  // filled from the inventory
  std::shared_ptr<const ShopCategoryObj> bulletCategory;

  void SelectedCategory(int index);
  void CloseCanvas();
  void ToggleOtherCanvases(bool state);

  static void Reflect(engine::TypeBuilder<EquipGearCanvas>& t);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override { init_.Disconnect(); }

 private:
  void OnInventoryReady();

  engine::Ref<InventoryController> invent;
  shop_screens::CoveredOverlays overlays_;
  engine::Connection init_;
};

}  // namespace Torvex
