/*
 * Runs one rewarded video from click to grant by attaching to the ad service's events before
 * asking the ad manager to show it. Show returns as soon as the video is requested; the grant is
 * kept in the object and runs later from the reward handler.
 */
#include "game/rewards/reward_video.h"

#include "engine/services/platform.h"
#include "game/services/ads_manager.h"

namespace Torvex {

void RewardVideo::Log(const char* name, int fbLevel) const {
  engine::services::AnalyticsParams params;
  params["placement_type"] = placement_;
  params["fb_level"] = fbLevel;
  engine::services::Platform::Get().GetAnalytics().LogEvent(name, static_cast<float>(fbLevel), params);
}

RewardVideo::Result RewardVideo::Show(int fbLevel, std::function<void()> grant) {
  AdsManager* ads = AdsManager::instance.Get();
  if (ads == nullptr) return Result::NoAdManager;
  auto& service = engine::services::Platform::Get().GetAds();
  // Both refusals come before any state changes, so they log nothing and leave an earlier grant
  // and its handlers as they were.
  if (!service.IsRewardedReady(ads->RewardedAdUnitId)) return Result::NotReady;
  fbLevel_ = fbLevel;
  grant_ = std::move(grant);
  Log("rv_click", fbLevel_);
  // Attaching again replaces the handlers of an earlier video, so one video pays at most once.
  reward_ =
      service.onRewardedRewardReceived.Attach([this](const std::string&, const engine::services::AdReward&) {
        // Dropped before the grant runs, so a repeated reward event cannot pay again.
        reward_.Disconnect();
        Log("rv_complete", fbLevel_);
        if (grant_) grant_();
      });
  displayed_ = service.onRewardedDisplayed.Attach([this](const std::string&) {
    displayed_.Disconnect();
    Log("rv_start", fbLevel_);
  });
  // The handlers ignore the ad unit they are told about, so one left attached would also react to
  // another screen's video.
  hidden_ = service.onRewardedHidden.Attach([this](const std::string&) {
    reward_.Disconnect();
    displayed_.Disconnect();
    hidden_.Disconnect();
  });
  ads->ShowRewardedAd();
  return Result::Shown;
}

}  // namespace Torvex
