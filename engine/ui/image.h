#pragma once
// A picture in a UI rectangle, tinted by its colour. A `filled` image shows only `fillAmount` (0…1)
// of itself — progress bars and health bars. `inspect` of a field that refers to an Image reads its
// fill amount.
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
 public:
  std::shared_ptr<const Sprite> sprite;  // absent: a plain rectangle of `color`
  bool filled = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // for Horizontal: 0 fills from the left, 1 from the right

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

  nlohmann::json InspectValue() const override;
  static void Reflect(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
