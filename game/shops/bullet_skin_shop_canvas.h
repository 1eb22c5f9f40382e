#pragma once
// The bullet shop: the inventory's bullet and trail pages with a big preview of the equipped bullet
// (its icon, name and perk). The bullet tab creates a new shop each time; closing hides it.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shops/inventory.h"

namespace Torvex {

class BulletSkinShopCanvas : public engine::Component {
 public:
  static inline engine::Ref<BulletSkinShopCanvas> instance;

  engine::Ref<engine::Image> currentSelectedIcon;
  engine::Ref<engine::Text> currentSelectedName;
  engine::Ref<engine::Text> perkText;
  engine::Ref<InventoryController> inventoryController;

  void OnInit();
  void SetCurrentSelectedUI(std::shared_ptr<const engine::Sprite> icon, const std::string& itemName,
                            const std::string& perk);
  // Shaped for the inventory's page notification (nothing attaches it): previews and marks the worn
  // item of the page (page 0 bullets, page 1 trails).
  void SetCurrentSelectedOnScroll(CategoryListItemController* c, int page);
  void CloseShop();

  static void Reflect(engine::TypeBuilder<BulletSkinShopCanvas>& t);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Connection init_;
};

}  // namespace Torvex
