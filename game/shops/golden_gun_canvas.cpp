#include "game/shops/golden_gun_canvas.h"

#include "engine/core/game_object.h"
#include "engine/services/platform.h"
#include "game/flow/level_manager.h"
#include "game/missions/mission_manager.h"
#include "game/progress/save_manager.h"
#include "game/screens/tutorial_canvas.h"
#include "game/services/ads_manager.h"
#include "game/shooter/player_controller.h"
#include "game/world/horde_mode_controller.h"

namespace Torvex {
namespace {

engine::services::AdMediation& Ads() { return engine::services::Platform::Get().GetAds(); }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void GoldenGunCanvas::Awake() { instance = this; }

void GoldenGunCanvas::Start() {
  // Nothing to offer where the golden gun has no place: a horde, or a level that teaches the shot.
  // A skip grant already running keeps the screen for its activation display.
  if (!activating && (HordeModeController::instance || TutorialCanvas::instance))
    gameObject().SetActive(false);
}

void GoldenGunCanvas::LogOffer(const char* name) const {
  const int highestLevel = SaveManager::HighestLevel();
  engine::services::AnalyticsParams params;
  params["placement_type"] = std::string(kPlacement);
  params["fb_level"] = highestLevel;  // the level being played
  engine::services::Platform::Get().GetAnalytics().LogEvent(name, static_cast<float>(highestLevel), params);
}

void GoldenGunCanvas::WatchRewardAd() {
  if (activating || ggPressed) return;
  AdsManager* ads = AdsManager::instance.Get();
  if (ads == nullptr) {
    // Without an ad manager the golden gun comes at once, without a video or an event.
    activating = true;
    StartSequence("ActivationCo", ActivationCo());
    return;
  }
  if (!Ads().IsRewardedReady(ads->RewardedAdUnitId)) return;
  LogOffer("rv_click");
  rewardConnection_ = Ads().onRewardedRewardReceived.Attach(
      [this](const std::string& unit, const engine::services::AdReward& reward) {
        StartGoldenExperience(unit, reward);
      });
  displayedConnection_ = Ads().onRewardedDisplayed.Attach([this](const std::string&) {
    displayedConnection_.Disconnect();
    LogOffer("rv_start");
  });
  // A video closed before its reward activates nothing, now or later.
  hiddenConnection_ = Ads().onRewardedHidden.Attach([this](const std::string&) {
    rewardConnection_.Disconnect();
    hiddenConnection_.Disconnect();
  });
  ads->ShowRewardedAd();
}

void GoldenGunCanvas::StartGoldenExperience(const std::string& /*adUnitId*/,
                                            const engine::services::AdReward& /*reward*/) {
  LogOffer("rv_complete");
  rewardConnection_.Disconnect();
  if (activating || ggPressed) return;
  if (AdsManager::instance) AdsManager::instance->TryResetInterstitialTimer();
  activating = true;
  gameObject().SetActive(true);
  StartSequence("ActivationCo", ActivationCo());
}

engine::Sequence GoldenGunCanvas::ActivationCo() {
  if (MissionManager::instance) MissionManager::instance->TryLogMissionEvent(MissionObj::MissionType::UseGG);
  if (LevelManager::instance) LevelManager::instance->GoldenExperienceClicked();
  SetShown(ggButton, false);
  SetShown(activationDisplay, true);
  co_await engine::WaitRealSeconds{kActivationSeconds};
  if (PlayerController::instance) PlayerController::instance->GoldenExperience();
  ggPressed = true;
  activating = false;
  gameObject().SetActive(false);
}

void GoldenGunCanvas::Reflect(engine::TypeBuilder<GoldenGunCanvas>& t) {
  t.Field("ggButton", &GoldenGunCanvas::ggButton)
      .Field("activationDisplay", &GoldenGunCanvas::activationDisplay)
      .State("ggPressed", &GoldenGunCanvas::ggPressed)
      .State("activating", &GoldenGunCanvas::activating)
      .Operation("WatchRewardAd", &GoldenGunCanvas::WatchRewardAd);
}

}  // namespace Torvex
