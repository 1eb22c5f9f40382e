#pragma once
// The store review prompt, created once by the win screen (after level 2 is won). "Rate" opens the
// game's store page (a setting) and closes the prompt; the other button only closes it.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Torvex {

class AndroidReviewPromptCanvas : public engine::Component {
 public:
  void RateApp();
  void CloseCanvas();

  static void Reflect(engine::TypeBuilder<AndroidReviewPromptCanvas>& t);
};

}  // namespace Torvex
