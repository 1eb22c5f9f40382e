/*
 * Moves the health bar toward a target fill. Init sets target and bar together, while
 * UpdateDisplay stores the target and restarts LowerBar, which lowers the fill once a frame and
 * finishes exactly on the target.
 */
#include "game/world/boss_health_canvas.h"

#include "engine/core/time.h"

namespace Torvex {

void BossHealthCanvas::Awake() { instance = this; }

void BossHealthCanvas::Init(float amount) {
  currentAmount = amount;
  if (fillBar) fillBar->SetFillAmount(amount);
}

void BossHealthCanvas::UpdateDisplay(float amount) {
  currentAmount = amount;
  // Two sequences running at once would both lower the bar and double its speed.
  StopSequence("LowerBar");
  StartSequence("LowerBar", LowerBar());
}

engine::Sequence BossHealthCanvas::LowerBar() {
  if (!fillBar) co_return;
  while (fillBar && fillBar->fillAmount() > currentAmount) {
    fillBar->SetFillAmount(fillBar->fillAmount() - barSpeed * time().deltaTime);
    // A bar that cannot fall (no speed) goes straight to its target instead of waiting forever.
    if (barSpeed <= 0) break;
    co_await engine::WaitFrame{};
  }
  // Corrects the last step's overshoot, say 0.47 back to a target of 0.5. It also raises the bar
  // when the target lies above it, since the loop is then skipped.
  if (fillBar) fillBar->SetFillAmount(currentAmount);
}

void BossHealthCanvas::Reflect(engine::TypeBuilder<BossHealthCanvas>& t) {
  t.Field("fillBar", &BossHealthCanvas::fillBar)
      .Field("barSpeed", &BossHealthCanvas::barSpeed)
      .State("currentAmount", &BossHealthCanvas::currentAmount)
      .Operation("Init", &BossHealthCanvas::Init)
      .Operation("UpdateDisplay", &BossHealthCanvas::UpdateDisplay);
}

}  // namespace Torvex
