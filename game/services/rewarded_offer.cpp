/*
 * Runs one rewarded video from button press to payout. Show stores the grant and attaches three
 * handlers. The ad service's events then drive the rest: OnDisplayed logs the start, OnReward
 * pays, and OnHidden clears whatever is left. GrantNow enters at the payout step without a video.
 */
#include "game/services/rewarded_offer.h"

#include "game/services/ad_service.h"
#include "game/services/ads_manager.h"

namespace Torvex {

RewardedOffer::RewardedOffer(std::string placement, ResetsCoolDown resets)
    : placement_(std::move(placement)), resets_(resets) {}

RewardedOffer::Result RewardedOffer::Show(std::function<void()> grant) {
  AdsManager* ads = AdsManager::instance.Get();
  if (ads == nullptr) return Result::NoAdManager;
  if (!Ads().IsRewardedReady(ads->RewardedAdUnitId)) return Result::NotReady;
  Log(RewardedVideoEvent::Click);
  grant_ = std::move(grant);
  // Attaching again replaces the handlers of an earlier press whose video never showed.
  reward_ = Ads().onRewardedRewardReceived.Attach(
      [this](const std::string& unit, const engine::services::AdReward& reward) { OnReward(unit, reward); });
  displayed_ = Ads().onRewardedDisplayed.Attach([this](const std::string& unit) { OnDisplayed(unit); });
  hidden_ = Ads().onRewardedHidden.Attach([this](const std::string& unit) { OnHidden(unit); });
  // Set before the video is requested, so a hidden event raised during the call still leaves it
  // false.
  waiting_ = true;
  ads->ShowRewardedAd();
  return Result::Shown;
}

void RewardedOffer::OnDisplayed(const std::string& /*adUnitId*/) {
  displayed_.Disconnect();
  Log(RewardedVideoEvent::Start);
}

void RewardedOffer::OnReward(const std::string& /*adUnitId*/, const engine::services::AdReward& /*reward*/) {
  reward_.Disconnect();
  Log(RewardedVideoEvent::Complete);
  // Taken out first: the grant may end the screen, or show this offer again.
  auto grant = std::move(grant_);
  // A moved-from std::function has no specified content, so it is emptied explicitly.
  grant_ = nullptr;
  // Copied to a local because the grant may destroy this offer; no member is read after it runs.
  const bool resetCoolDown = resets_ == ResetsCoolDown::Yes;
  if (grant) grant();
  if (resetCoolDown && AdsManager::instance) AdsManager::instance->TryResetInterstitialTimer();
}

void RewardedOffer::GrantNow(std::function<void()> grant) {
  grant_ = std::move(grant);
  OnReward(std::string(), engine::services::AdReward{});
}

void RewardedOffer::OnHidden(const std::string& /*adUnitId*/) {
  reward_.Disconnect();
  displayed_.Disconnect();
  hidden_.Disconnect();
  grant_ = nullptr;
  waiting_ = false;
}

}  // namespace Torvex
