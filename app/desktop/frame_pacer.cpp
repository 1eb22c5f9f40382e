/*
 * Times frames on a steady clock. BeginFrame stamps the start of a frame, and WaitForNextFrame
 * measures from that stamp, so it must be called after BeginFrame.
 */
#include "app/desktop/frame_pacer.h"

#include <algorithm>
#include <thread>

namespace app::desktop {

double SleepSeconds(double elapsed, int targetFrameRate) {
  if (targetFrameRate <= 0) return 0;
  // At 50 fps a frame lasts 0.02 s: after 0.015 s it sleeps 0.005 s, after 0.03 s not at all.
  return std::max(0.0, 1.0 / targetFrameRate - elapsed);
}

double FramePacer::BeginFrame() {
  const Clock::time_point now = Clock::now();
  double seconds = 1.0 / 60.0;
  if (started_) seconds = std::chrono::duration<double>(now - frameStart_).count();
  started_ = true;
  frameStart_ = now;
  return std::min(seconds, kMaxFrameSeconds);
}

void FramePacer::WaitForNextFrame(int targetFrameRate) const {
  const double elapsed = std::chrono::duration<double>(Clock::now() - frameStart_).count();
  const double sleep = SleepSeconds(elapsed, targetFrameRate);
  if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
}

}  // namespace app::desktop
