/*
 * Simulates an ad service on its own timeline: commands change state at once or schedule a
 * callback, and Pump advances the time that makes callbacks due. A load moves a unit's slot from
 * kNone through kLoading to kReady; a show takes it back to kNone, and PlayInterstitial or
 * PlayRewarded schedules the events that follow. Both formats share onScreen_ and onScreenUnit_,
 * so only one ad can occupy the screen. SetServiceKey must come before Initialize, and banners can
 * be created only once the start-up callback has run.
 */
#include "engine/services/ad_mediation.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/services/service_settings.h"

namespace engine::services {

AdMediation::AdMediation(AdsConfig config, RemoteVariables remote, AdTimings timings)
    : config_(config), remote_(std::move(remote)), timings_(timings) {}

void AdMediation::Record(const char* op, std::string_view unit) const {
  if (!trace::Enabled()) return;
  trace::Emit("ad", {{"op", op}, {"unit", std::string(unit)}});
}

bool AdMediation::RequireStarted(const char* what) const {
  if (initialized_) return true;
  log::Warning(std::string("Ad service not started yet: ") + what + " ignored");
  return false;
}

// --- start-up ---

void AdMediation::SetServiceKey(std::string key) {
  Record("service_key", "");
  serviceKey_ = std::move(key);
}

void AdMediation::Initialize() {
  Record("init", "");
  // initializing_ covers the wait between the call and the callback; without it a second call in
  // that time would raise onInitialized twice.
  if (initializing_ || initialized_) {
    log::Info("Ad service already started");
    return;
  }
  // A refused key returns before any flag is set, so Initialize can be called again after a valid
  // key is supplied.
  if (!IsValidAdServiceKey(serviceKey_)) {
    log::Error("Ad service not started: the service key is missing or malformed");
    return;
  }
  initializing_ = true;
  timeline_.After(timings_.initSeconds, [this] {
    // The flags change before the event, so a handler can already create banners. The consent
    // state is read now, so a Configure call made during the wait still counts.
    initializing_ = false;
    initialized_ = true;
    onInitialized.Raise(AdServiceConfiguration{config_.consentDialog});
  });
}

// --- banner ---

AdMediation::Banner* AdMediation::FindBanner(std::string_view unit, const char* what) {
  auto it = banners_.find(unit);
  // Map nodes do not move when others are inserted, so the pointer outlives later banner
  // creations.
  if (it != banners_.end()) return &it->second;
  log::Warning(std::string("No banner created for this ad unit: ") + what + " ignored");
  return nullptr;
}

void AdMediation::CreateBanner(std::string_view unit, BannerPosition position) {
  Record("banner_create", unit);
  if (!RequireStarted("banner creation")) return;
  // Creating a banner again for the same unit only moves it: its colour and shown flag are kept. A
  // new one starts hidden.
  Banner& banner = banners_[std::string(unit)];
  banner.position = position;
}

void AdMediation::SetBannerBackgroundColor(std::string_view unit, BannerColor color) {
  Record("banner_color", unit);
  if (Banner* banner = FindBanner(unit, "banner colour")) banner->color = color;
}

void AdMediation::ShowBanner(std::string_view unit) {
  Record("banner_show", unit);
  if (Banner* banner = FindBanner(unit, "banner show")) banner->shown = true;
}

void AdMediation::HideBanner(std::string_view unit) {
  Record("banner_hide", unit);
  if (Banner* banner = FindBanner(unit, "banner hide")) banner->shown = false;
}

bool AdMediation::HasBanner(std::string_view unit) const { return banners_.find(unit) != banners_.end(); }

bool AdMediation::IsBannerShown(std::string_view unit) const {
  auto it = banners_.find(unit);
  return it != banners_.end() && it->second.shown;
}

// --- loading ---

AdMediation::LoadState AdMediation::StateOf(const Slots& slots, std::string_view unit) {
  auto it = slots.find(unit);
  // A unit never asked for counts as kNone, and the query adds no entry.
  return it == slots.end() ? LoadState::kNone : it->second;
}

// The callback keeps references to slots, loaded and failed, so callers must pass members of this
// object; references to locals would dangle by the time it runs.
void AdMediation::StartLoad(Slots& slots, std::string_view unit, bool fill, Event<const std::string&>& loaded,
                            Event<const std::string&, int>& failed) {
  LoadState& state = slots[std::string(unit)];
  if (state != LoadState::kNone) return;  // one ad per unit: a running load or a waiting ad stays
  state = LoadState::kLoading;
  // The outcome is fixed at request time. A load asked for before start-up fails even if the
  // service starts before loadSeconds have passed, and a later Configure does not alter it.
  int failure = 0;
  if (!initialized_) {
    failure = kAdErrorNotInitialised;
  } else if (!fill) {
    failure = kAdErrorNoFill;
  }
  timeline_.After(timings_.loadSeconds, [this, &slots, &loaded, &failed, failure, id = std::string(unit)] {
    // The slot is updated before the event is raised, so a failure handler can request a new load
    // at once and a loaded handler can show the ad.
    LoadState& slot = slots[id];
    if (failure == 0) {
      slot = LoadState::kReady;
      loaded.Raise(id);
    } else {
      slot = LoadState::kNone;
      failed.Raise(id, failure);
    }
  });
}

void AdMediation::LoadInterstitial(std::string_view unit) {
  Record("inter_load", unit);
  StartLoad(interstitials_, unit, config_.interstitial.fill, onInterstitialLoaded, onInterstitialLoadFailed);
}

void AdMediation::LoadRewarded(std::string_view unit) {
  Record("rv_load", unit);
  StartLoad(rewarded_, unit, config_.rewarded.fill, onRewardedLoaded, onRewardedLoadFailed);
}

bool AdMediation::IsInterstitialReady(std::string_view unit) const {
  return StateOf(interstitials_, unit) == LoadState::kReady;
}

bool AdMediation::IsRewardedReady(std::string_view unit) const {
  return StateOf(rewarded_, unit) == LoadState::kReady;
}

// --- showing ---

void AdMediation::ShowInterstitial(std::string_view unit) {
  Record("inter_show", unit);
  const std::string id(unit);
  int failure = 0;
  // A missing ad is reported in preference to a busy screen. Neither failure touches the slot, so
  // a ready ad survives a refused show.
  if (!IsInterstitialReady(unit)) {
    failure = kAdErrorNotReady;
  } else if (IsAdOnScreen()) {
    failure = kAdErrorDisplayFailed;
  }
  if (failure != 0) {
    timeline_.After(timings_.displaySeconds,
                    [this, id, failure] { onInterstitialDisplayFailed.Raise(id, failure); });
    return;
  }
  // The ad is spent before its outcome is known, so kFail and kNever use it up as well.
  interstitials_[id] = LoadState::kNone;
  PlayInterstitial(id);
}

void AdMediation::PlayInterstitial(const std::string& unit) {
  auto hidden = [this, unit] {
    // The screen is freed before the event, so a handler can show another ready ad straight away.
    onScreen_ = OnScreen::kNone;
    onInterstitialHidden.Raise(unit);
  };
  const double displayed = config_.interstitial.display == InterstitialDisplay::kLate
                               ? timings_.lateDisplaySeconds
                               : timings_.displaySeconds;
  switch (config_.interstitial.display) {
    case InterstitialDisplay::kOk:
    case InterstitialDisplay::kLate:
      // The screen is taken from the moment of the request, so a second show during the display
      // delay is refused.
      onScreen_ = OnScreen::kInterstitial;
      onScreenUnit_ = unit;
      displayedAt_ = timeline_.Now() + displayed;
      ++showCount_;
      timeline_.After(displayed, [this, unit] { onInterstitialDisplayed.Raise(unit); });
      // With displaySeconds 0.5 and interstitialSeconds 3, kOk raises displayed at 0.5 and hidden
      // at 3.5. When playerCloses is set no end is scheduled, and the ad stays until CloseAd.
      if (!timings_.playerCloses) timeline_.After(displayed + timings_.interstitialSeconds, hidden);
      break;
    // onScreen_ is left alone, so another ad may be shown while this failure is pending.
    case InterstitialDisplay::kFail:
      timeline_.After(displayed,
                      [this, unit] { onInterstitialDisplayFailed.Raise(unit, kAdErrorDisplayFailed); });
      break;
    case InterstitialDisplay::kNever:
      break;  // the ad is gone and nothing is ever reported
  }
}

void AdMediation::ShowRewarded(std::string_view unit) {
  Record("rv_show", unit);
  const std::string id(unit);
  int failure = 0;
  if (!IsRewardedReady(unit)) {
    failure = kAdErrorNotReady;
  } else if (IsAdOnScreen()) {
    failure = kAdErrorDisplayFailed;
  }
  if (failure != 0) {
    timeline_.After(timings_.displaySeconds,
                    [this, id, failure] { onRewardedDisplayFailed.Raise(id, failure); });
    return;
  }
  rewarded_[id] = LoadState::kNone;
  PlayRewarded(id);
}

void AdMediation::PlayRewarded(const std::string& unit) {
  const double displayed = timings_.displaySeconds;
  const double watch = config_.rewarded.watchSeconds;
  auto hidden = [this, unit] {
    onScreen_ = OnScreen::kNone;
    onRewardedHidden.Raise(unit);
  };
  // Here the player decides the ending, so kReward and kCloseEarly run alike. kFailDisplay still
  // goes to the switch below, as there is no video to close.
  if (timings_.playerCloses && config_.rewarded.outcome != RewardedOutcome::kFailDisplay) {
    // The player watches, and closes when they like; the reward comes only to a video still shown.
    onScreen_ = OnScreen::kRewarded;
    onScreenUnit_ = unit;
    displayedAt_ = timeline_.Now() + displayed;
    rewardReceived_ = false;
    // The reward callback remembers its show number. If show 4 is closed early, CloseAd raises the
    // count to 5 and the pending reward for 4 is dropped, even if another video is on screen by
    // then.
    const std::uint64_t show = ++showCount_;
    timeline_.After(displayed, [this, unit] { onRewardedDisplayed.Raise(unit); });
    timeline_.After(displayed + watch, [this, unit, show] {
      if (show != showCount_ || onScreen_ != OnScreen::kRewarded) return;
      rewardReceived_ = true;
      onRewardedRewardReceived.Raise(unit, AdReward{kRewardLabel, kRewardAmount});
    });
    return;
  }
  switch (config_.rewarded.outcome) {
    case RewardedOutcome::kReward:
      onScreen_ = OnScreen::kRewarded;
      onScreenUnit_ = unit;
      timeline_.After(displayed, [this, unit] { onRewardedDisplayed.Raise(unit); });
      timeline_.After(displayed + watch, [this, unit] {
        onRewardedRewardReceived.Raise(unit, AdReward{kRewardLabel, kRewardAmount});
      });
      // With displaySeconds 0.5, watchSeconds 10 and rewardToHiddenSeconds 1, the events fall at
      // 0.5 (displayed), 10.5 (reward) and 11.5 (hidden).
      timeline_.After(displayed + watch + timings_.rewardToHiddenSeconds, hidden);
      break;
    case RewardedOutcome::kCloseEarly:
      onScreen_ = OnScreen::kRewarded;
      onScreenUnit_ = unit;
      timeline_.After(displayed, [this, unit] { onRewardedDisplayed.Raise(unit); });
      // Hidden comes halfway through the watch time and no reward is scheduled: with the same
      // numbers, at 5.5.
      timeline_.After(displayed + watch / 2.0, hidden);
      break;
    case RewardedOutcome::kFailDisplay:
      timeline_.After(displayed,
                      [this, unit] { onRewardedDisplayFailed.Raise(unit, kAdErrorDisplayFailed); });
      break;
  }
}

std::optional<AdMediation::AdOnScreen> AdMediation::OnScreenAd() const {
  if (onScreen_ == OnScreen::kNone) return std::nullopt;
  AdOnScreen state;
  state.rewarded = onScreen_ == OnScreen::kRewarded;
  // Negative while the display delay still runs, which lengthens the countdowns below: 0.5 seconds
  // before display, a 10-second video has 10.5 left.
  const double sinceDisplayed = timeline_.Now() - displayedAt_;
  state.displayed = sinceDisplayed >= 0;
  if (state.rewarded) {
    state.rewardReceived = rewardReceived_;
    state.secondsLeft = rewardReceived_ ? 0 : std::max(0.0, config_.rewarded.watchSeconds - sinceDisplayed);
    // A rewarded video may be closed as soon as it is displayed, reward or not; an interstitial
    // must first run down closeButtonSeconds.
    state.closable = state.displayed;
  } else {
    state.secondsLeft = std::max(0.0, timings_.closeButtonSeconds - sinceDisplayed);
    state.closable = state.displayed && state.secondsLeft <= 0;
  }
  return state;
}

void AdMediation::CloseAd() {
  const auto state = OnScreenAd();
  if (!state || !state->closable) return;
  const bool rewarded = state->rewarded;
  // Copied because the screen is freed at once: another show could overwrite onScreenUnit_ before
  // the hidden event is raised.
  const std::string unit = onScreenUnit_;
  ++showCount_;  // a reward still on its way is not paid
  onScreen_ = OnScreen::kNone;
  timeline_.After(0.0, [this, unit, rewarded] {
    if (rewarded) {
      onRewardedHidden.Raise(unit);
    } else {
      onInterstitialHidden.Raise(unit);
    }
  });
}

bool AdMediation::AnyBannerShown() const {
  for (const auto& [unit, banner] : banners_) {
    if (banner.shown) return true;
  }
  return false;
}

void AdMediation::SimulateRewardedClick(std::string_view unit) {
  if (onScreen_ != OnScreen::kRewarded || onScreenUnit_ != unit) {
    log::Warning("No rewarded video of this ad unit on screen: click ignored");
    return;
  }
  // The zero delay leaves the event to the timeline instead of raising it inside this call. The
  // unit is copied because the view may not live that long.
  timeline_.After(0.0, [this, id = std::string(unit)] { onRewardedClicked.Raise(id); });
}

// --- consent, variables, developer tools ---

void AdMediation::SetHasUserConsent(bool consent) {
  Record("consent", "");
  // The optional stays empty until the first call, which keeps "not asked" apart from a refusal.
  userConsent_ = consent;
}

std::string AdMediation::GetVariable(std::string_view name, std::string_view defaultValue) const {
  if (!initialized_) return std::string(defaultValue);
  auto it = remote_.find(name);
  return it == remote_.end() ? std::string(defaultValue) : it->second;
}

void AdMediation::ShowMediationDebugger() {
  Record("debugger", "");
  ++debuggerShown_;
  log::Info("Mediation debugger shown");
}

void AdMediation::ShowCrossPromo(const CrossPromoRect& rect) {
  Record("cross_promo_show", "");
  crossPromo_ = rect;
}

void AdMediation::HideCrossPromo() {
  Record("cross_promo_hide", "");
  crossPromo_.reset();
}

// Without this call loads stay in kLoading and no scheduled event is raised.
void AdMediation::Pump(double realDeltaSeconds) { timeline_.Advance(realDeltaSeconds); }

}  // namespace engine::services
