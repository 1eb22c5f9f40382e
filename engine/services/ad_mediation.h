#pragma once
// The simulated ad-mediation service: start-up with a service key, a banner, interstitials and
// rewarded videos with their events, a user-consent flag, the remote variable service, the
// mediation debugger and a cross-promotion rectangle.
//
// Like the real service it is asynchronous: an operation returns at once and its results arrive as
// events in later frames, raised on the main thread from Pump(). Every event carries the ad unit
// id it concerns. How loads and shows turn out follows the run's AdsConfig; the delays follow
// AdTimings. A shown ad is used up: its unit is not ready again until a new load completes.
//
// Each command records a trace line of kind "ad" with {"op", "unit"} (the unit is "" where none
// applies; the service key is never recorded). The ops:
//   "service_key"      SetServiceKey
//   "init"             Initialize
//   "consent"          SetHasUserConsent
//   "banner_create"    CreateBanner             "banner_color"  SetBannerBackgroundColor
//   "banner_show"      ShowBanner               "banner_hide"   HideBanner
//   "inter_load"       LoadInterstitial         "inter_show"    ShowInterstitial
//   "rv_load"          LoadRewarded             "rv_show"       ShowRewarded
//   "debugger"         ShowMediationDebugger
//   "cross_promo_show" ShowCrossPromo           "cross_promo_hide" HideCrossPromo
// Queries (IsInitialized, Is...Ready, GetVariable) record nothing: callers may ask every frame and
// a question changes nothing.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/services/ad_types.h"
#include "engine/services/ads_config.h"
#include "engine/services/timeline.h"

namespace engine::services {

class AdMediation {
 public:
  explicit AdMediation(AdsConfig config = {}, RemoteVariables remote = {}, AdTimings timings = {});
  AdMediation(const AdMediation&) = delete;
  AdMediation& operator=(const AdMediation&) = delete;

  // --- start-up ---
  void SetServiceKey(std::string key);
  // Starts the service; onInitialized follows after AdTimings::initSeconds. Without a well-formed
  // service key the service does not start (an error is logged). A second call changes nothing.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  Event<const AdServiceConfiguration&> onInitialized;

  // --- banner (commands before the service has started are ignored with a log line) ---
  void CreateBanner(std::string_view unit, BannerPosition position);
  void SetBannerBackgroundColor(std::string_view unit, BannerColor color);
  void ShowBanner(std::string_view unit);
  void HideBanner(std::string_view unit);

  // --- interstitials ---
  // Loading while a load runs or an ad waits changes nothing; before the service has started the
  // load fails with kAdErrorNotInitialised.
  void LoadInterstitial(std::string_view unit);
  bool IsInterstitialReady(std::string_view unit) const;
  // Without a ready ad the show fails with kAdErrorNotReady; while another ad is on screen it fails
  // with kAdErrorDisplayFailed and the ready ad stays.
  void ShowInterstitial(std::string_view unit);
  Event<const std::string&> onInterstitialLoaded;
  Event<const std::string&, int> onInterstitialLoadFailed;
  Event<const std::string&, int> onInterstitialDisplayFailed;
  Event<const std::string&> onInterstitialDisplayed;
  Event<const std::string&> onInterstitialHidden;

  // --- rewarded videos (the same rules as interstitials) ---
  void LoadRewarded(std::string_view unit);
  bool IsRewardedReady(std::string_view unit) const;
  void ShowRewarded(std::string_view unit);
  Event<const std::string&> onRewardedLoaded;
  Event<const std::string&, int> onRewardedLoadFailed;
  Event<const std::string&, int> onRewardedDisplayFailed;
  Event<const std::string&> onRewardedDisplayed;
  Event<const std::string&> onRewardedClicked;
  Event<const std::string&> onRewardedHidden;
  Event<const std::string&, const AdReward&> onRewardedRewardReceived;

  // --- consent, remote variables, developer tools ---
  void SetHasUserConsent(bool consent);
  // The remote variable's text once the service has started; `defaultValue` before that or when
  // the variable is unknown.
  std::string GetVariable(std::string_view name, std::string_view defaultValue) const;
  void ShowMediationDebugger();
  void ShowCrossPromo(const CrossPromoRect& rect);
  void HideCrossPromo();

  // Raises the results that are due; the frame loop calls it once per frame.
  void Pump(double realDeltaSeconds);

  // --- simulation controls and inspection (tests, the sim runner) ---
  void Configure(const AdsConfig& config) { config_ = config; }
  void SetRemoteVariables(RemoteVariables remote) { remote_ = std::move(remote); }
  const AdsConfig& Config() const { return config_; }
  // A player tapping the rewarded video on screen: onRewardedClicked in the next frame.
  void SimulateRewardedClick(std::string_view unit);
  bool HasBanner(std::string_view unit) const;
  bool IsBannerShown(std::string_view unit) const;
  std::optional<bool> UserConsent() const { return userConsent_; }
  const std::optional<CrossPromoRect>& CrossPromo() const { return crossPromo_; }
  int DebuggerShownCount() const { return debuggerShown_; }
  bool IsAdOnScreen() const { return onScreen_ != OnScreen::kNone; }
  bool AnyBannerShown() const;

  // --- the player's side of a shown ad (AdTimings::playerCloses) ---
  struct AdOnScreen {
    bool rewarded = false;
    bool displayed = false;       // the displayed event has been raised
    double secondsLeft = 0;       // until the close button (interstitial) or the reward (rewarded)
    bool rewardReceived = false;  // rewarded only
    bool closable = false;
  };
  std::optional<AdOnScreen> OnScreenAd() const;
  // The player closes the ad on screen, if it may be closed now: hidden follows in the next frame;
  // a rewarded video closed before its reward pays nothing.
  void CloseAd();

  // Simulated reward the service hands out (the game grants its own rewards).
  static constexpr const char* kRewardLabel = "reward";
  static constexpr int kRewardAmount = 1;

 private:
  enum class LoadState { kNone, kLoading, kReady };
  enum class OnScreen { kNone, kInterstitial, kRewarded };
  struct Banner {
    BannerPosition position = BannerPosition::kBottomCenter;
    BannerColor color;
    bool shown = false;
  };
  using Slots = std::map<std::string, LoadState, std::less<>>;

  void Record(const char* op, std::string_view unit) const;
  bool RequireStarted(const char* what) const;
  Banner* FindBanner(std::string_view unit, const char* what);
  static LoadState StateOf(const Slots& slots, std::string_view unit);
  void StartLoad(Slots& slots, std::string_view unit, bool fill, Event<const std::string&>& loaded,
                 Event<const std::string&, int>& failed);
  void PlayInterstitial(const std::string& unit);
  void PlayRewarded(const std::string& unit);

  AdsConfig config_;
  RemoteVariables remote_;
  AdTimings timings_;
  Timeline timeline_;

  std::string serviceKey_;
  bool initializing_ = false;
  bool initialized_ = false;
  std::map<std::string, Banner, std::less<>> banners_;
  Slots interstitials_;
  Slots rewarded_;
  OnScreen onScreen_ = OnScreen::kNone;
  std::string onScreenUnit_;
  double displayedAt_ = 0;       // timeline moment the ad on screen is (or will be) displayed
  std::uint64_t showCount_ = 0;  // tells a pending reward whether its ad is still the one on screen
  bool rewardReceived_ = false;
  std::optional<bool> userConsent_;
  std::optional<CrossPromoRect> crossPromo_;
  int debuggerShown_ = 0;
};

}  // namespace engine::services
