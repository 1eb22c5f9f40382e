#pragma once
// The steps every screen that offers a rewarded video follows, in one place:
//   1. no ad manager: the screen's own fallback (Result::NoAdManager);
//   2. no video ready: nothing more (Result::NotReady; the screen may ask for a load);
//   3. "rv_click"; the reward, displayed and hidden handlers are attached; the video is shown;
//   4. displayed: "rv_start", the handler detaches itself;
//   5. reward: "rv_complete", the reward handler detaches itself, the screen's reward runs;
//   6. hidden: the reward handler and itself detach, so a video closed early pays nothing and no
//      handler stays attached.
// Every event carries the screen's parameters and value. Restarting the interstitial cool-down is
// left to the reward, as two offers must not do it.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/services/analytics.h"

namespace Torvex {

class RewardedOffer {
 public:
  enum class Result { Shown, NoAdManager, NotReady };

  RewardedOffer() = default;
  RewardedOffer(const RewardedOffer&) = delete;
  RewardedOffer& operator=(const RewardedOffer&) = delete;

  // `params` and `value` go with each of the three events; `onReward` grants the reward. A second
  // press replaces the handlers of an earlier one whose video never closed.
  Result Offer(engine::services::AnalyticsParams params, float value, std::function<void()> onReward);
  // Detaches everything (the screen goes away).
  void Cancel();

 private:
  void Log(const char* name) const;

  engine::services::AnalyticsParams params_;
  float value_ = 0;
  std::function<void()> onReward_;
  engine::Connection reward_;
  engine::Connection displayed_;
  engine::Connection hidden_;
};

}  // namespace Torvex
