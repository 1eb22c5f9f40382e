#pragma once
// The rewarded offer: what every screen that offers a rewarded video does, written once.
//
//   class WinCanvas : public engine::Component {
//     RewardedOffer offer_{Placement::CurrencyMultiplier};
//     void MultiplyCoins() {
//       if (offer_.Show([this] { PayTriple(); }) == RewardedOffer::Result::NoAdManager) { ...fallback... }
//     }
//   };
//
// Show():
//   1. without an ad manager it does nothing and says so (NoAdManager): the screen applies its own
//      fallback (grant at once, or nothing);
//   2. with no rewarded video ready it does nothing (NotReady); the screen may ask for one to load;
//   3. otherwise it sends "rv_click", attaches its handlers to the ad service's reward-received,
//      displayed and hidden events and shows the video (Shown);
//   4. displayed: "rv_start" (once);
//   5. reward received: "rv_complete", the screen's grant, then the interstitial cool-down restart
//      (AdsManager::TryResetInterstitialTimer) unless the offer was made with ResetsCoolDown::No;
//   6. hidden: every handler detaches. A video closed before its reward grants nothing.
// The reward's label and amount from the service are never used. A second Show while a video is
// on its way replaces the handlers, so one video pays at most once. The offer detaches when it is
// destroyed (with its screen). Keep it as a member: its handlers point at it.
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/services/ad_types.h"
#include "game/services/app_events.h"

namespace Torvex {

class RewardedOffer {
 public:
  enum class Result { NoAdManager, NotReady, Shown };
  enum class ResetsCoolDown { Yes, No };  // No: the gun upgrade offer and the golden chest

  explicit RewardedOffer(std::string placement, ResetsCoolDown resets = ResetsCoolDown::Yes);
  RewardedOffer(const RewardedOffer&) = delete;
  RewardedOffer& operator=(const RewardedOffer&) = delete;

  Result Show(std::function<void()> grant);
  // The reward step without a video (a screen's fallback without an ad manager, or a developer
  // shortcut): "rv_complete", the grant, the cool-down restart.
  void GrantNow(std::function<void()> grant);
  // Whether a shown video's handlers are still attached (between Show and hidden).
  bool Waiting() const { return waiting_; }
  const std::string& placement() const { return placement_; }

  // The handlers, public so tests and the screens' reflection can name them.
  void OnDisplayed(const std::string& adUnitId);
  void OnReward(const std::string& adUnitId, const engine::services::AdReward& reward);
  void OnHidden(const std::string& adUnitId);

 private:
  void Log(RewardedVideoEvent event) const { LogRewardedVideo(event, placement_); }

  std::string placement_;
  ResetsCoolDown resets_;
  std::function<void()> grant_;
  engine::Connection reward_;
  engine::Connection displayed_;
  engine::Connection hidden_;
  bool waiting_ = false;
};

}  // namespace Torvex
