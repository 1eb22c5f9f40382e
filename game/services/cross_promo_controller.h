#pragma once
// The ad service's cross-promotion rectangle, for buttons to show and hide (no game code calls it).
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace Torvex {

class CrossPromoController : public engine::Component {
 public:
  // Percent of the screen and degrees.
  static constexpr float xPercent = 3.5f;
  static constexpr float yPercent = 85.0f;
  static constexpr float wPercent = 30.0f;
  static constexpr float hPercent = 30.0f;
  static constexpr float rDegrees = 0.0f;

  void ShowCrossPromo();
  void HideCrossPromo();

  static void Reflect(engine::TypeBuilder<CrossPromoController>& t);
};

}  // namespace Torvex
