#include "game/screens/lose_canvas.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"
#include "game/screens/tutorial_canvas.h"
#include "game/services/ad_service.h"
#include "game/services/ads_manager.h"

namespace Torvex {
namespace {}  // namespace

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
  if (input != nullptr && input->GetKeyDown("R") && !skipGranted_)
    offer_.GrantNow([this] { OnRewardAdRewarded(); });
}

void LoseCanvas::NoThanksGG() {
  SetShown(goldenGunHint, false);
  SetShown(loseContent, true);
}

// --- plain retry ---

void LoseCanvas::RetryLevel() {
  if (ReloadUnderWay()) return;
  if (AdsManager* ads = AdsManager::ReadyForInterstitial()) {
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

// --- the skip offer ---

void LoseCanvas::SkipLevel() {
  // Once the level is reloading (a skip granted, or a retry taken), further presses do nothing.
  if (skipGranted_ || ReloadUnderWay()) return;
  // Without an ad manager the skip is granted at once, without a video.
  if (offer_.Show([this] { OnRewardAdRewarded(); }) == RewardedOffer::Result::NoAdManager)
    offer_.GrantNow([this] { OnRewardAdRewarded(); });
}

// The skip reward: the same level again, with the golden gun switched on at its start.
void LoseCanvas::OnRewardAdRewarded() {
  // The reward is paid once: a second one while the level reloads logs and grants nothing.
  if (skipGranted_ || ReloadUnderWay()) return;
  skipGranted_ = true;
  if (LevelManager::instance) LevelManager::instance->LogLevelAchieved();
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
