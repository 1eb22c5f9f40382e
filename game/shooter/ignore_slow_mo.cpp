/*
 * Runs a timed sequence that twice rescales the body's linear and angular velocity by the current
 * time scale.
 */
#include "game/shooter/ignore_slow_mo.h"

#include "engine/core/world.h"

namespace Torvex {

void IgnoreSlowMo::InvokeIgnoreSlowMo() { StartSequence("IgnoreSlowMoCo", IgnoreSlowMoCo()); }

engine::Sequence IgnoreSlowMo::IgnoreSlowMoCo() {
  co_await engine::WaitRealSeconds{0.35f};
  for (int i = 0; i < 2; ++i) {
    // Read afresh on each pass, and the effect compounds: at a steady 0.5, a speed of 4 becomes 8
    // and then 16.
    const float scale = world().timeScale();
    if (rb && scale > 0) {
      rb->SetVelocity(rb->velocity() / scale);
      rb->SetAngularVelocity(rb->angularVelocity() / scale);
    }
    co_await engine::WaitRealSeconds{0.45f};
  }
}

void IgnoreSlowMo::Reflect(engine::TypeBuilder<IgnoreSlowMo>& t) {
  t.Field("rb", &IgnoreSlowMo::rb).Operation("InvokeIgnoreSlowMo", &IgnoreSlowMo::InvokeIgnoreSlowMo);
}

}  // namespace Torvex
