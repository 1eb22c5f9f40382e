#pragma once
// The game's contact with the ad-mediation service. The level flow needs: whether an ad manager
// exists, its interstitial unit, and the interstitial rule. Until the ad manager is built, `instance`
// stays absent and every caller goes on without ads.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/services/platform.h"

namespace Torvex {

class AdsManager : public engine::Component {
 public:
  static inline engine::Ref<AdsManager> instance;

  std::string interstitialAdUnitId;
  std::string RewardedAdUnitId;

  // Shows the rewarded video when the service reports one ready for RewardedAdUnitId; otherwise
  // nothing. The offer learns the outcome through the events it attached.
  virtual void ShowRewardedAd() {
    auto& ads = engine::services::Platform::Get().GetAds();
    if (ads.IsRewardedReady(RewardedAdUnitId)) ads.ShowRewarded(RewardedAdUnitId);
  }
  // Called by a paying offer: restarts the interstitial cool-down when the remote switch allows it.
  virtual void TryResetInterstitialTimer() {}

  // Whether an interstitial may be shown now (cool-down and first-level rules). Callers also ask
  // the ad service whether one is ready.
  virtual bool CanShowInterstitial() const { return true; }
};

}  // namespace Torvex
