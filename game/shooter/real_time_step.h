#pragma once
// What moves at real speed in slow motion scales its per-frame step by frame time ÷ time scale,
// which is the frame's real duration.
#include <algorithm>

#include "engine/core/time.h"

namespace Torvex {

// The frame's clock was read before the frame's components ran: when one of them changes the time
// scale (the bullet's start-up slows the world to 0.12), frame time ÷ the new time scale would be
// 8 times the frame's real duration for that one frame. Never more than the real duration, then.
inline float RealFrameTime(const engine::Time& time) {
  const float scale = time.timeScale();
  // A frozen world (time scale 0) has no frame time to scale back.
  if (scale <= 0) return 0.0f;
  return std::min(time.deltaTime / scale, time.unscaledDeltaTime);
}

}  // namespace Torvex
