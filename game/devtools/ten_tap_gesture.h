#pragma once
// The hidden panels' way in: ten quick taps on an inconspicuous button. Each tap restarts a wait of
// 0.8 s of scaled time on the owning component (the sequence "TapCo"); when it runs out the count
// starts again, so only ten taps each within 0.8 s of the one before open the panel.
#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace Torvex {

class TenTapGesture {
 public:
  static constexpr int kTaps = 10;
  static constexpr float kWindowSeconds = 0.8f;

  // Counts one tap for `owner`; true on the tenth, which starts the count again.
  bool Tap(engine::Component& owner);

  int tapCount = 0;

 private:
  engine::Sequence TapCo();
};

}  // namespace Torvex
