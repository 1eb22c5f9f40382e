#include "game/screens/lose_canvas.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/services/platform.h"
#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"
#include "game/screens/tutorial_canvas.h"
#include "game/services/ads_manager.h"

namespace Torvex {
namespace {

engine::services::AdMediation& Ads() { return engine::services::Platform::Get().GetAds(); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// When the screen is created: the very first loss shows the golden gun hint instead of the panel.
void LoseCanvas::Awake() {
  TutorialCanvas::HideUnderCoveringScreen();
  if (SaveManager::FirstDeath() == 0) {
    SaveManager::SetFirstDeath(1);
    SetShown(goldenGunHint, true);
    SetShown(loseContent, false);
  }
}

void LoseCanvas::Start() {
  SetShown(noThanksBtn, false);
  if (levelDisplay) levelDisplay->text = "Level " + std::to_string(SaveManager::HighestLevel());
  StartSequence("ShowNoThxBtn", ShowNoThxBtn());
}

engine::Sequence LoseCanvas::ShowNoThxBtn() {
  co_await engine::WaitSeconds{kNoThanksDelay};
  SetShown(noThanksBtn, true);
}

bool LoseCanvas::ReloadUnderWay() {
  return LevelManager::instance && LevelManager::instance->reloadUnderWay();
}

void LoseCanvas::Update() {
  if (ReloadUnderWay()) return;
  const auto* input = world().GetModule<engine::Input>();
  if (input != nullptr && input->GetKeyDown("R"))
    OnRewardAdRewarded(std::string(), engine::services::AdReward{});
}

void LoseCanvas::NoThanksGG() {
  SetShown(goldenGunHint, false);
  SetShown(loseContent, true);
}

// --- plain retry ---

void LoseCanvas::RetryLevel() {
  if (ReloadUnderWay()) return;
  AdsManager* ads = AdsManager::instance.Get();
  if (ads != nullptr && Ads().IsInterstitialReady(ads->interstitialAdUnitId) && ads->CanShowInterstitial()) {
    reloadConnection_ = Ads().onInterstitialHidden.Attach([this](const std::string& id) { ReloadLevel(id); });
    adTimeConnection_ = Ads().onInterstitialHidden.Attach([this](const std::string& id) { SetAdTime(id); });
    Ads().ShowInterstitial(ads->interstitialAdUnitId);
    return;
  }
  ReloadLevel(std::string());
}

void LoseCanvas::SetAdTime(const std::string& /*adID*/) {
  adTimeConnection_.Disconnect();
  SaveManager::SetLastAdTime(SaveManager::NowTimeStamp());
}

void LoseCanvas::ReloadLevel(const std::string& /*adID*/) {
  reloadConnection_.Disconnect();
  if (LevelManager::instance) LevelManager::instance->ReplayLevel();
}

// --- the skip offer (rewarded offer protocol, placement "Skip") ---

void LoseCanvas::LogOffer(const char* name) const {
  const int highestLevel = SaveManager::HighestLevel();
  engine::services::AnalyticsParams params;
  params["placement_type"] = std::string(kPlacement);
  params["fb_level"] = highestLevel;  // the level being played: a loss does not advance it
  engine::services::Platform::Get().GetAnalytics().LogEvent(name, static_cast<float>(highestLevel), params);
}

void LoseCanvas::SkipLevel() {
  if (ReloadUnderWay()) return;
  AdsManager* ads = AdsManager::instance.Get();
  if (ads == nullptr) {
    // Without an ad manager the skip is granted at once, without a video.
    OnRewardAdRewarded(std::string(), engine::services::AdReward{});
    return;
  }
  if (!Ads().IsRewardedReady(ads->RewardedAdUnitId)) return;
  LogOffer("rv_click");
  // Attaching again replaces the handlers of an earlier press whose video never showed.
  rewardConnection_ = Ads().onRewardedRewardReceived.Attach(
      [this](const std::string& unit, const engine::services::AdReward& reward) {
        OnRewardAdRewarded(unit, reward);
      });
  displayedConnection_ =
      Ads().onRewardedDisplayed.Attach([this](const std::string& unit) { OnRewardAdDisplayed(unit); });
  stoppedConnection_ =
      Ads().onRewardedHidden.Attach([this](const std::string& unit) { OnRewardStopped(unit); });
  ads->ShowRewardedAd();
}

void LoseCanvas::OnRewardAdDisplayed(const std::string& /*adunit*/) {
  displayedConnection_.Disconnect();
  LogOffer("rv_start");
}

void LoseCanvas::OnRewardStopped(const std::string& /*adunit*/) {
  rewardConnection_.Disconnect();
  stoppedConnection_.Disconnect();
}

// The skip reward: the same level again, with the golden gun switched on at its start.
void LoseCanvas::OnRewardAdRewarded(const std::string& /*adUnitId*/,
                                    const engine::services::AdReward& /*reward*/) {
  // The reward is paid once: a second one while the level reloads logs and grants nothing.
  if (ReloadUnderWay()) return;
  if (LevelManager::instance) LevelManager::instance->LogLevelAchieved();
  rewardConnection_.Disconnect();
  LogOffer("rv_complete");
  if (AdsManager::instance) AdsManager::instance->TryResetInterstitialTimer();
  SaveManager::SetSkipClicked(1);
  if (LevelManager::instance) LevelManager::instance->ReplayLevel();
}

void LoseCanvas::Reflect(engine::TypeBuilder<LoseCanvas>& t) {
  t.Field("levelDisplay", &LoseCanvas::levelDisplay)
      .Field("loseContent", &LoseCanvas::loseContent)
      .Field("noThanksBtn", &LoseCanvas::noThanksBtn)
      .Field("goldenGunHint", &LoseCanvas::goldenGunHint)
      .Operation("RetryLevel", &LoseCanvas::RetryLevel)
      .Operation("SkipLevel", &LoseCanvas::SkipLevel)
      .Operation("NoThanksGG", &LoseCanvas::NoThanksGG);
}

}  // namespace Torvex
