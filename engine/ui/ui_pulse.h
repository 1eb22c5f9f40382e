#pragma once
// Draws the eye to a prompt: the element's graphics breathe between full and `minAlpha` of their
// colour's alpha, and the element bobs by `bob` reference pixels, once per `period` real seconds
// (slow motion does not slow a prompt). Content: {"type": "UiPulse", "period": 1.1, "minAlpha": 0.55,
// "bob": [0, 24]}. The colours and position it started with come back when it is disabled.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace engine {

class Graphic;
class RectTransform;

class UiPulse : public Component {
 public:
  float period = 1.1f;
  float minAlpha = 0.55f;
  Vec2 bob{0, 0};

  static void Reflect(TypeBuilder<UiPulse>& t);

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Tinted {
    Ref<Graphic> graphic;
    float alpha = 1;
  };
  std::vector<Tinted> graphics_;
  Ref<RectTransform> rect_;
  Vec2 restPosition_{};
  double startedAt_ = 0;
};

}  // namespace engine
