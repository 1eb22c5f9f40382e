#pragma once
// The desktop loop's clock: measures the real time of each frame for the world and sleeps away what
// is left of a frame at the game's target frame rate (with vsync off, this is what holds 300 fps
// instead of spinning). A frame longer than a quarter of a second (a dragged window, a debugger) is
// reported as a quarter second, so real-time movement does not leap across the level.
#include <chrono>

namespace app::desktop {

class FramePacer {
 public:
  static constexpr double kMaxFrameSeconds = 0.25;

  // Real seconds since the previous frame began (the first frame: one frame at 60 fps).
  double BeginFrame();
  // Sleeps until the frame that began last has lasted 1 / targetFrameRate (nothing for ≤ 0).
  void WaitForNextFrame(int targetFrameRate) const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point frameStart_{};
  bool started_ = false;
};

// The pure part: how long to sleep, given the time already spent in the frame.
double SleepSeconds(double elapsedSeconds, int targetFrameRate);

}  // namespace app::desktop
