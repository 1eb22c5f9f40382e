#pragma once
// A rewarded video offered by a reward screen (briefcase, golden chest, wanted poster):
//   1. without an ad manager nothing is shown (NoAdManager): the screen grants at once or not at all;
//   2. with no video ready nothing happens (NotReady);
//   3. otherwise "rv_click", the video, "rv_start" when it shows, "rv_complete" and the grant when it
//      pays; a video closed before its reward grants nothing and leaves no handler attached.
// Every event carries "placement_type" and "fb_level", with `fb_level` as its value.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/services/ad_types.h"

namespace Torvex {

class RewardVideo {
 public:
  enum class Result { NoAdManager, NotReady, Shown };

  explicit RewardVideo(std::string placement) : placement_(std::move(placement)) {}
  RewardVideo(const RewardVideo&) = delete;
  RewardVideo& operator=(const RewardVideo&) = delete;

  Result Show(int fbLevel, std::function<void()> grant);
  // "rv_complete" for `fbLevel` without a video.
  void LogComplete(int fbLevel) const { Log("rv_complete", fbLevel); }

 private:
  void Log(const char* name, int fbLevel) const;

  std::string placement_;
  int fbLevel_ = 0;
  std::function<void()> grant_;
  engine::Connection reward_;
  engine::Connection displayed_;
  engine::Connection hidden_;
};

}  // namespace Torvex
