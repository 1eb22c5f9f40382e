#pragma once
// The game's single contact with the ad-mediation service, one per run (it sits in the start scene
// "GameStart", keeps itself across scene loads, and a second one removes itself).
//
// When it first becomes active it passes the service key and starts the service. Once the service
// has started it creates the banner at the bottom (hidden while a consent dialog applies: the
// consent flow shows it), and keeps one interstitial and one rewarded video loaded: a failed load
// tries again after 3 s, a failed display at once, a shown ad is followed by the next load. The
// level music is silent while an ad is on screen.
//
// It never shows an interstitial itself: the level flow and the lose screen ask CanShowInterstitial
// (the level and cool-down rule) and the service, then show one. Rewarded videos go through
// RewardedOffer (rewarded_offer.h), which calls ShowRewardedAd.
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/services/ad_types.h"

namespace Torvex {

class AdsManager : public engine::Component {
 public:
  static inline engine::Ref<AdsManager> instance;
  static constexpr float kLoadRetrySeconds = 3.0f;  // scaled time

  // The three ad unit ids, from the service settings (SetAdUnitID).
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string RewardedAdUnitId;

  // Shows the rewarded video when the service reports one ready; otherwise nothing.
  virtual void ShowRewardedAd();
  // Called by a paying offer: when "ad_reset" is exactly 1, the cool-down restarts now.
  virtual void TryResetInterstitialTimer();
  // The interstitial rule: not after levels up to "ad_start", and not within "ad_frequency" seconds
  // of the last interstitial. Callers also ask the service whether one is ready.
  virtual bool CanShowInterstitial() const;

  // The ad manager when it exists, the service has an interstitial ready and the rule allows one now.
  static AdsManager* ReadyForInterstitial();

  void LoadInterstitial();
  void LoadRewardedAd();
  void SetAdUnitID();
  void InitializeBannerAds(bool showBanner);
  void InitializeInterstitialAds();
  void InitializeRewardedAds();

  static void Reflect(engine::TypeBuilder<AdsManager>& t);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnServiceInitialized(const engine::services::AdServiceConfiguration& configuration);
  engine::Sequence LoadAfter(bool rewarded);
  static void SetMusicVolume(float volume);

  engine::Connections connections_;
  bool started_ = false;
};

}  // namespace Torvex
