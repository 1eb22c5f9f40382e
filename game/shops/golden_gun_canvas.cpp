#include "game/shops/golden_gun_canvas.h"

#include "engine/core/game_object.h"
#include "game/flow/level_manager.h"
#include "game/missions/mission_manager.h"
#include "game/screens/shown.h"
#include "game/shooter/player_controller.h"
#include "game/world/horde_mode_controller.h"

namespace Torvex {
void GoldenGunCanvas::Awake() { instance = this; }

void GoldenGunCanvas::Start() {
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onBulletShot.Attach([this] { shotFired = true; });
  // A horde gives the golden gun nothing to do. A skip grant already running keeps the screen for its
  // activation display.
  if (!activating && HordeModeController::instance) gameObject().SetActive(false);
}

bool GoldenGunCanvas::Offered() const {
  return !HordeModeController::instance && !shotFired && !activating && !ggPressed;
}

void GoldenGunCanvas::ShowIfOffered(bool state) {
  GoldenGunCanvas* offer = instance.Get();
  if (offer == nullptr) return;
  if (!state) {
    // Hiding an activation under way would stop its sequence: the draw would never come.
    if (!offer->activating) offer->gameObject().SetActive(false);
  } else if (offer->Offered()) {
    offer->gameObject().SetActive(true);
  }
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
      .State("shotFired", &GoldenGunCanvas::shotFired)
      .Operation("WatchRewardAd", &GoldenGunCanvas::WatchRewardAd);
}

}  // namespace Torvex
