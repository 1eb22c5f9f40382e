#pragma once
// The item offer opened after certain wins. The level flow hands it the win screen template, which it
// opens when the player closes the offer.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/template.h"

namespace Torvex {

class BuyItemCanvas : public engine::Component {
 public:
  static inline engine::Ref<BuyItemCanvas> instance;

  std::shared_ptr<const engine::Template> winCanvas;
};

}  // namespace Torvex
