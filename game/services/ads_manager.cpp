/*
 * Starts the ad service, keeps an interstitial and a rewarded video loaded, and decides when an
 * interstitial may be shown. Awake attaches the initialization handler before Start asks the
 * service to initialize; that handler creates the banner, attaches the ad handlers and makes the
 * first load requests. From there the service's events drive the loop: an ad that was closed or
 * could not be displayed is replaced at once, one that failed to load after a wait. The level
 * music is silent while an ad is on screen.
 */
#include "game/services/ads_manager.h"

#include "engine/core/automation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_music.h"
#include "game/progress/local_ticks.h"
#include "game/progress/saturating_int.h"
#include "game/progress/save_manager.h"
#include "game/services/ad_service.h"
#include "game/services/max_variables_manager.h"

namespace Torvex {
namespace {

using engine::services::AdReward;

}  // namespace

void AdsManager::Awake() {
  // Besides a duplicate, a manager also removes itself where automation does not allow one. The
  // reference then stays empty and ReadyForInterstitial answers null.
  if ((instance && instance.Get() != this) || !engine::automation::AdManagerAllowed()) {
    world().Destroy(gameObject());
    return;
  }
  instance = this;
  world().KeepAcrossLoads(gameObject());
  // The ids have to be set before the service reports that it has started, since the banner and
  // both first loads use them.
  SetAdUnitID();
  connections_ +=
      Ads().onInitialized.Attach([this](const engine::services::AdServiceConfiguration& configuration) {
        OnServiceInitialized(configuration);
      });
}

void AdsManager::Start() {
  // Only the manager registered in Awake goes on; a copy on its way out must not initialize the
  // service again.
  if (instance.Get() != this) return;
  auto& service = Ads();
  service.SetServiceKey(engine::services::Platform::Get().Settings().adServiceKey);
  service.Initialize();
}

void AdsManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void AdsManager::SetAdUnitID() {
  const auto& units = engine::services::Platform::Get().Settings().adUnits;
  bannerAdUnitId = units.banner;
  interstitialAdUnitId = units.interstitial;
  RewardedAdUnitId = units.rewarded;
}

// --- the service has started ---

void AdsManager::OnServiceInitialized(const engine::services::AdServiceConfiguration& configuration) {
  // A second report would attach every ad handler again, and each closed ad would then ask for two
  // loads.
  if (started_) return;
  started_ = true;
  // Where a consent dialog applies, the consent flow shows the banner once consent is settled.
  InitializeBannerAds(configuration.consentDialogState != engine::services::ConsentDialogState::kApplies);
  InitializeInterstitialAds();
  InitializeRewardedAds();
}

void AdsManager::InitializeBannerAds(bool showBanner) {
  auto& service = Ads();
  service.CreateBanner(bannerAdUnitId, engine::services::BannerPosition::kBottomCenter);
  service.SetBannerBackgroundColor(bannerAdUnitId, engine::services::BannerColor{0, 0, 0, 1});
  // The banner is created either way, so showing it later takes no more than a ShowBanner call
  // with the same id.
  if (showBanner) {
    service.ShowBanner(bannerAdUnitId);
  } else {
    service.HideBanner(bannerAdUnitId);
  }
}

void AdsManager::InitializeInterstitialAds() {
  auto& service = Ads();
  connections_ +=
      service.onInterstitialLoaded.Attach([](const std::string&) { engine::log::Info("inter ready"); });
  // A failed load waits before the next try, so a lost connection does not become a tight loop of
  // requests.
  connections_ += service.onInterstitialLoadFailed.Attach(
      [this](const std::string&, int) { StartSequence(LoadAfter(false)); });
  connections_ +=
      service.onInterstitialDisplayFailed.Attach([this](const std::string&, int) { LoadInterstitial(); });
  connections_ += service.onInterstitialDisplayed.Attach([](const std::string&) { SetMusicVolume(0); });
  connections_ += service.onInterstitialHidden.Attach([this](const std::string&) {
    // The ad just shown is used up; asking for the next one now gives it the longest time to load.
    LoadInterstitial();
    SetMusicVolume(1);
  });
  // Requested last, with the handlers already attached, so the outcome of this first load is not
  // missed.
  LoadInterstitial();
}

void AdsManager::InitializeRewardedAds() {
  auto& service = Ads();
  connections_ +=
      service.onRewardedLoaded.Attach([](const std::string&) { engine::log::Info("Rewarded ad loaded"); });
  connections_ += service.onRewardedLoadFailed.Attach([this](const std::string&, int code) {
    engine::log::Info("Rewarded ad failed to load with error code: " + std::to_string(code));
    StartSequence(LoadAfter(true));
  });
  connections_ += service.onRewardedDisplayFailed.Attach([this](const std::string&, int code) {
    engine::log::Info("Rewarded ad failed to display with error code: " + std::to_string(code));
    LoadRewardedAd();
  });
  connections_ += service.onRewardedDisplayed.Attach([](const std::string&) {
    engine::log::Info("Rewarded ad displayed");
    SetMusicVolume(0);
  });
  connections_ +=
      service.onRewardedClicked.Attach([](const std::string&) { engine::log::Info("Rewarded ad clicked"); });
  connections_ += service.onRewardedHidden.Attach([this](const std::string&) {
    engine::log::Info("Rewarded ad dismissed");
    LoadRewardedAd();
    SetMusicVolume(1);
  });
  // Nothing is paid out here. The music comes back both on the reward and on closing, so the order
  // of the two events does not matter.
  connections_ += service.onRewardedRewardReceived.Attach([](const std::string&, const AdReward&) {
    engine::log::Info("Rewarded ad received reward");
    SetMusicVolume(1);
  });
  LoadRewardedAd();
}

void AdsManager::LoadInterstitial() { Ads().LoadInterstitial(interstitialAdUnitId); }
void AdsManager::LoadRewardedAd() { Ads().LoadRewarded(RewardedAdUnitId); }

// Makes one new request. If that fails too, the load-failed handler starts this sequence again, so
// the tries go on until a load succeeds.
engine::Sequence AdsManager::LoadAfter(bool rewarded) {
  co_await engine::WaitSeconds{kLoadRetrySeconds};
  if (rewarded) {
    LoadRewardedAd();
  } else {
    LoadInterstitial();
  }
}

void AdsManager::SetMusicVolume(float volume) {
  if (LevelMusic::instance && LevelMusic::instance->audioSource)
    LevelMusic::instance->audioSource->volume = volume;
}

// --- rewarded videos and the interstitial rule ---

void AdsManager::ShowRewardedAd() {
  if (Ads().IsRewardedReady(RewardedAdUnitId)) Ads().ShowRewarded(RewardedAdUnitId);
}

void AdsManager::TryResetInterstitialTimer() {
  // Storing the present time restarts the wait that CanShowInterstitial measures. Any setting
  // other than exactly 1 leaves the stored time alone.
  if (MaxVariablesManager::AdReset() == 1.0f) SaveManager::SetLastAdTime(SaveManager::NowTimeStamp());
}

bool AdsManager::CanShowInterstitial() const {
  const bool won = LevelManager::instance && LevelManager::instance->won;
  const int highest = SaveManager::HighestLevel();
  // After a win the store has already moved on to the next level.
  const float played = static_cast<float>(won ? SaturatingAdd(highest, -1) : highest);
  // The level must lie past the start value, not just reach it. With a start of 3, a win that
  // moved the store to 4 counts as level 3 and is refused; the next win stores 5, counts as 4 and
  // passes.
  if (MaxVariablesManager::AdStart() >= played) return false;
  // A stored time that cannot be parsed, as when none was saved in a readable form, skips the wait
  // instead of blocking the ad.
  if (auto last = SaveManager::ParseTimeStamp(SaveManager::LastAdTime())) {
    const double elapsed =
        static_cast<double>(SaveManager::NowTicks() - *last) / static_cast<double>(kTicksPerSecond);
    // Both sides are in seconds. With a frequency of 30, an ad 20 seconds after the stored time is
    // refused, and one at exactly 30 is allowed.
    if (elapsed < MaxVariablesManager::AdFrequency()) return false;
  }
  return true;
}

// Joins the loaded check and the timing rule in one call: null means no interstitial now, whatever
// the reason, and otherwise the caller gets the manager itself.
AdsManager* AdsManager::ReadyForInterstitial() {
  AdsManager* ads = instance.Get();
  if (ads == nullptr || !Ads().IsInterstitialReady(ads->interstitialAdUnitId)) return nullptr;
  return ads->CanShowInterstitial() ? ads : nullptr;
}

void AdsManager::Reflect(engine::TypeBuilder<AdsManager>& t) {
  t.State("bannerAdUnitId", &AdsManager::bannerAdUnitId)
      .State("interstitialAdUnitId", &AdsManager::interstitialAdUnitId)
      .State("RewardedAdUnitId", &AdsManager::RewardedAdUnitId)
      .Property("canShowInterstitial", [](const AdsManager& a) { return a.CanShowInterstitial(); })
      .Operation("ShowRewardedAd", &AdsManager::ShowRewardedAd)
      .Operation("LoadInterstitial", &AdsManager::LoadInterstitial)
      .Operation("LoadRewardedAd", &AdsManager::LoadRewardedAd);
}

}  // namespace Torvex
