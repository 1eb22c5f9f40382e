#include "game/screens/fps_canvas.h"

#include <limits>

#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace Torvex {

void FPSCanvas::Awake() { instance = this; }

void FPSCanvas::Update() {
  const engine::Time& clock = time();
  // A frame without real duration has no rate; the sample waits for the next frame.
  if (clock.unscaledDeltaTime <= 0) return;
  if (clock.unscaledTime <= _timer) return;
  const float rate = 1.0f / clock.unscaledDeltaTime;
  // A rate beyond what an int holds is clamped rather than left undefined.
  const int whole = rate >= static_cast<float>(std::numeric_limits<int>::max())
                        ? std::numeric_limits<int>::max()
                        : static_cast<int>(rate);
  totalFPS =
      whole > std::numeric_limits<int>::max() - totalFPS ? std::numeric_limits<int>::max() : totalFPS + whole;
  _timer = static_cast<float>(clock.unscaledTime) + _hudRefreshRate;
  totalCounted += 1;
}

void FPSCanvas::Reflect(engine::TypeBuilder<FPSCanvas>& t) {
  t.Field("fpsDisplay", &FPSCanvas::fpsDisplay)
      .Field("avgFpsDisplay", &FPSCanvas::avgFpsDisplay)
      .Field("_hudRefreshRate", &FPSCanvas::_hudRefreshRate)
      .State("_timer", &FPSCanvas::_timer)
      .State("totalFPS", &FPSCanvas::totalFPS)
      .State("totalCounted", &FPSCanvas::totalCounted);
}

}  // namespace Torvex
