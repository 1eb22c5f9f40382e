#include "game/shops/golden_gun_canvas.h"

#include "engine/core/game_object.h"
#include "game/flow/level_manager.h"
#include "game/missions/mission_manager.h"
#include "game/screens/shown.h"
#include "game/screens/tutorial_canvas.h"
#include "game/shooter/player_controller.h"
#include "game/world/horde_mode_controller.h"

namespace Torvex {
void GoldenGunCanvas::Awake() { instance = this; }

void GoldenGunCanvas::Start() {
  // Nothing to offer where the golden gun has no place: a horde, or a level that teaches the shot.
  // A skip grant already running keeps the screen for its activation display.
  if (!activating && (HordeModeController::instance || TutorialCanvas::instance))
    gameObject().SetActive(false);
}

void GoldenGunCanvas::WatchRewardAd() {
  if (activating || ggPressed) return;
  // Without an ad manager the golden gun comes at once, without a video or an event.
  if (offer_.Show([this] { Activate(); }) == RewardedOffer::Result::NoAdManager) Activate();
}

// The skip grant: the offer's reward step without a video ("rv_complete", the cool-down restart).
void GoldenGunCanvas::StartGoldenExperience(const std::string& /*adUnitId*/,
                                            const engine::services::AdReward& /*reward*/) {
  offer_.GrantNow([this] { Activate(); });
}

void GoldenGunCanvas::Activate() {
  if (activating || ggPressed) return;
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
