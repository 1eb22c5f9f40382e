#pragma once
// The gear drop screen: one item the player does not own, offered for a rewarded video; the player
// may decline after 2 s of real time. A claimed bullet skin, hat or pair of glasses is owned and worn
// at once. Its Next button opens the win screen.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/scene/template.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shops/shop_list_item_obj.h"
#include "game/shops/video_claim_screen.h"

namespace Torvex {

class GearDropCanvas : public VideoClaimScreen {
 public:
  std::shared_ptr<const ShopListItemObj> itemObj;  // set by the handler when it opens the screen
  engine::Ref<engine::Image> icon;
  std::shared_ptr<const engine::Template> winCanvas;
  engine::Ref<engine::Text> nameDisplay;
  engine::Ref<engine::Text> perkDisplay;

  void ShowWinCanvas();

  static void Reflect(engine::TypeBuilder<GearDropCanvas>& t);

 protected:
  void Start() override;
  void Grant() override;
};

}  // namespace Torvex
