#pragma once
// The invisible frame-rate sampler. Once per second of real time, whatever the time scale, it adds
// this frame's rate (1 ÷ real frame time, cut to a whole number) to `totalFPS`; the level events
// report totalFPS ÷ totalCounted as the level's average. The level flow creates it at every level
// start, so the totals cover one level. The first sample is taken on its first frame.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace engine {
class Text;
}

namespace Torvex {

class FPSCanvas : public engine::Component {
 public:
  static inline engine::Ref<FPSCanvas> instance;

  // --- level design data ---
  engine::Ref<engine::Text> fpsDisplay;     // not written by the game
  engine::Ref<engine::Text> avgFpsDisplay;  // not written by the game
  float _hudRefreshRate = 1;                // real seconds between samples

  // --- run-time state ---
  float _timer = 0;      // real time of the next sample
  int totalFPS = 0;      // sum of the sampled frame rates
  int totalCounted = 0;  // number of samples

  static void Reflect(engine::TypeBuilder<FPSCanvas>& t);

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace Torvex
