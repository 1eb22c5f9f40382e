/*
 * Counts taps against a restartable timer: each tap cancels the pending reset before counting, so
 * an earlier wait cannot clear a fresh count.
 */
#include "game/devtools/ten_tap_gesture.h"

namespace Torvex {

bool TenTapGesture::Tap(engine::Component& owner) {
  owner.StopSequence("TapCo");
  ++tapCount;
  const bool opened = tapCount >= kTaps;
  if (opened) tapCount = 0;
  owner.StartSequence("TapCo", TapCo());
  return opened;
}

engine::Sequence TenTapGesture::TapCo() {
  co_await engine::WaitSeconds{kWindowSeconds};
  tapCount = 0;
}

}  // namespace Torvex
