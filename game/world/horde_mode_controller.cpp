/*
 * Runs a countdown as a named sequence tied to the level's events: Start attaches the handlers and
 * shows the full time, a shot starts CountdownCo, and a win or a loss stops it by name. When the
 * time runs out, the level manager is asked to win the game.
 */
#include "game/world/horde_mode_controller.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"
#include "game/missions/mission_manager.h"
#include "game/shooter/real_time_step.h"

namespace Torvex {

void HordeModeController::Awake() { instance = this; }

void HordeModeController::Start() {
  // With no level manager nothing is attached, and the display keeps the full time until
  // StartTimer is called directly.
  if (LevelManager::instance) {
    LevelManager& level = *LevelManager::instance;
    connections_ += level.onBulletShot.Attach([this] { StartTimer(); });
    connections_ += level.onWin.Attach([this] { StopTimer(); });
    connections_ += level.onLose.Attach([this] { StopTimer(); });
    connections_ += level.onPlayBack.Attach([this] { OnPlayback(); });
  }
  left = timer;
  Show(timer);
}

void HordeModeController::Show(float seconds) {
  // Rounded up, so 29.4 shows 30 and 0.2 still shows 1.
  if (timerDisplay) timerDisplay->text = std::to_string(static_cast<long long>(std::ceil(seconds)));
}

void HordeModeController::StartTimer() { StartSequence("CountdownCo", CountdownCo()); }

engine::Sequence HordeModeController::CountdownCo() {
  left = timer;
  Show(left);
  while (left > 0) {
    co_await engine::WaitFrame{};
    left -= RealFrameTime(time());
    // A long frame can overshoot: 0.2 left less a step of 1.5 is -1.3, which would show as -1
    // without the clamp.
    Show(std::max(left, 0.0f));
  }
  left = 0;
  Show(0);
  if (LevelManager::instance) LevelManager::instance->JustWinGame();
}

void HordeModeController::StopTimer() {
  // The name must match the one given to StartSequence, or the countdown would run on to
  // JustWinGame after the level has ended.
  StopSequence("CountdownCo");
  if (MissionManager::instance)
    MissionManager::instance->TryLogMissionEvent(MissionObj::MissionType::HordeComplete);
}

void HordeModeController::OnPlayback() {
  if (timerDisplay) timerDisplay->gameObject().SetActive(false);
}

void HordeModeController::Reflect(engine::TypeBuilder<HordeModeController>& t) {
  t.Field("timerDisplay", &HordeModeController::timerDisplay)
      .Field("timer", &HordeModeController::timer)
      .State("left", &HordeModeController::left)
      .Operation("StartTimer", &HordeModeController::StartTimer)
      .Operation("StopTimer", &HordeModeController::StopTimer)
      .Operation("OnPlayback", &HordeModeController::OnPlayback);
}

}  // namespace Torvex
