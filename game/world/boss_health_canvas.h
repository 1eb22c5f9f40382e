#pragma once
// The boss's health bar. The bar falls smoothly toward the health left (at `barSpeed` fill units per
// second of scaled time) and rises at once. The boss battle and the boss's kill-cam twin drive it.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/ui/image.h"

namespace Torvex {

class BossHealthCanvas : public engine::Component {
 public:
  static inline engine::Ref<BossHealthCanvas> instance;

  // --- level design data ---
  engine::Ref<engine::Image> fillBar;  // its fill amount 0–1 is the bar
  float barSpeed = 1;                  // fill units per second of scaled time

  // The bar at `amount` (a fill fraction 0–1) at once.
  void Init(float amount);
  // The bar moves to `amount`: down smoothly, up at once.
  void UpdateDisplay(float amount);

  float target() const { return currentAmount; }

  static void Reflect(engine::TypeBuilder<BossHealthCanvas>& t);

 protected:
  void Awake() override;

 private:
  engine::Sequence LowerBar();

  float currentAmount = 1;  // the bar's target
};

}  // namespace Torvex
