/*
 * Runs one rewarded video from the button press to the payout. Offer keeps the caller's data in
 * members because the three ad handlers run later and read it through this. The handlers then
 * detach themselves, or Cancel detaches them all.
 */
#include "game/shops/rewarded_offer.h"

#include <utility>

#include "engine/services/platform.h"
#include "game/services/ads_manager.h"

namespace Torvex {

RewardedOffer::Result RewardedOffer::Offer(engine::services::AnalyticsParams params, float value,
                                           std::function<void()> onReward) {
  AdsManager* manager = AdsManager::instance.Get();
  if (manager == nullptr) return Result::NoAdManager;
  auto& ads = engine::services::Platform::Get().GetAds();
  if (!ads.IsRewardedReady(manager->RewardedAdUnitId)) return Result::NotReady;

  // Stored before the first Log call, which reads them. A refused offer has returned by now and
  // leaves the data and handlers of an earlier one alone.
  params_ = std::move(params);
  value_ = value;
  onReward_ = std::move(onReward);
  Log("rv_click");
  reward_ = ads.onRewardedRewardReceived.Attach(
      [this](const std::string& /*unit*/, const engine::services::AdReward& /*reward*/) {
        // Detached before paying, so a repeated reward event cannot pay twice.
        reward_.Disconnect();
        Log("rv_complete");
        // The reward may remove the screen that owns this offer; keep the call alive meanwhile.
        const std::function<void()> grant = onReward_;
        if (grant) grant();
      });
  displayed_ = ads.onRewardedDisplayed.Attach([this](const std::string& /*unit*/) {
    displayed_.Disconnect();
    Log("rv_start");
  });
  hidden_ = ads.onRewardedHidden.Attach([this](const std::string& /*unit*/) {
    reward_.Disconnect();
    hidden_.Disconnect();
  });
  manager->ShowRewardedAd();
  return Result::Shown;
}

void RewardedOffer::Cancel() {
  reward_.Disconnect();
  displayed_.Disconnect();
  hidden_.Disconnect();
}

void RewardedOffer::Log(const char* name) const {
  engine::services::Platform::Get().GetAnalytics().LogEvent(name, value_, params_);
}

}  // namespace Torvex
