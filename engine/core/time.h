#pragma once
// The clock of one world. `deltaTime` is scaled, `unscaledDeltaTime` is real; the fixed-update cadence
// follows scaled time. The real frame time comes from whoever drives the world: the headless runner
// passes a fixed value, the desktop loop measures it.
#include <cstdint>

namespace engine {

struct Time {
  float deltaTime = 0;          // scaled seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // the longest scaled frame the game sees (a stall is not a jump)
  double time = 0;                       // scaled seconds since start
  double unscaledTime = 0;               // real seconds since start
  double fixedTime = 0;                  // scaled time of the last fixed step
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;  // stored for the desktop loop; -1 = as fast as possible
  bool inFixedStep = false;
  bool inFrame = false;  // inside World::Step

  float timeScale() const { return timeScale_; }

 private:
  friend class World;
  float timeScale_ = 1.0f;
};

}  // namespace engine
