#pragma once
// The golden chest screen opened after a win when the player holds a golden key. The level flow hands
// it the win screen template, which it opens when the player leaves.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/scene/template.h"

namespace Torvex {

class GoldenChestCanvas : public engine::Component {
 public:
  static inline engine::Ref<GoldenChestCanvas> instance;

  std::shared_ptr<const engine::Template> winCanvas;
};

}  // namespace Torvex
