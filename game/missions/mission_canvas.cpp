#include "game/missions/mission_canvas.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/missions/daily_refresh.h"
#include "game/missions/mission_manager.h"
#include "game/progress/local_ticks.h"
#include "game/progress/save_manager.h"
#include "game/screens/tabs_canvas.h"

namespace Torvex {

void MissionCanvas::Awake() {
  instance = this;
  if (TabsCanvas* tabs = TabsCanvas::instance.Get()) {
    tabs->ToggleMissionNotification(false);
  } else {
    SaveManager::SetMissionNotification(0);
  }
  // Filled at once, so that the screen never shows its template's look for a frame.
  CheckToRefreshMissions();
  LoadMissions();
  SetTimer();
}

void MissionCanvas::Update() {
  // A few looks at the clock a second keep the countdown on time without reading it every frame.
  secondsSinceTimer_ += time().unscaledDeltaTime;
  if (secondsSinceTimer_ < kTimerSeconds) return;
  secondsSinceTimer_ = 0;
  SetTimer();
}

void MissionCanvas::LoadMissions() {
  const MissionManager* manager = MissionManager::instance.Get();
  for (std::size_t a = 0; a < missionSlots.size(); ++a) {
    MissionSlot* slot = missionSlots[a].Get();
    if (slot == nullptr) continue;
    slot->SetDisplay(manager != nullptr ? manager->CurrentMission(slot->slotNum) : nullptr);
  }
}

void MissionCanvas::SetTimer() {
  const MissionManager* manager = MissionManager::instance.Get();
  if (!timerDisplay || manager == nullptr) return;
  std::int64_t ticks = manager->TicksUntilRefresh();
  // The manager looks at the clock once a second; on screen the new missions come at midnight itself.
  if (ticks == 0) {
    CheckToRefreshMissions();
    ticks = manager->TicksUntilRefresh();
  }
  const std::int64_t seconds = (ticks + kTicksPerSecond - 1) / kTicksPerSecond;
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  timerDisplay->text = FormatCountdown(ticks);
}

void MissionCanvas::CheckToRefreshMissions() {
  MissionManager* manager = MissionManager::instance.Get();
  if (manager != nullptr && manager->RefreshIfDue()) LoadMissions();
}

void MissionCanvas::CloseCanvas() { world().Destroy(gameObject()); }

void MissionCanvas::Reflect(engine::TypeBuilder<MissionCanvas>& t) {
  t.Field("timerDisplay", &MissionCanvas::timerDisplay)
      .Field("missionSlots", &MissionCanvas::missionSlots)
      .Operation("LoadMissions", &MissionCanvas::LoadMissions)
      .Operation("SetTimer", &MissionCanvas::SetTimer)
      .Operation("CheckToRefreshMissions", &MissionCanvas::CheckToRefreshMissions)
      .Operation("CloseCanvas", &MissionCanvas::CloseCanvas);
}

}  // namespace Torvex
