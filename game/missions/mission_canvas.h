#pragma once
// The mission screen: the three slots, and the countdown ("HH:MM:SS") to the next daily refresh,
// which it carries out itself when it comes while the screen is open. The level flow opens it after
// a won level with a complete mission and waits until it is closed; the missions tab opens it
// before the shot. Opening it clears the missions tab's badge.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/ui/text.h"
#include "game/missions/mission_slot.h"

namespace Torvex {

class MissionCanvas : public engine::Component {
 public:
  static inline engine::Ref<MissionCanvas> instance;
  static constexpr float kTimerSeconds = 0.25f;  // real seconds between updates of the countdown

  // --- level design data (the screen's template) ---
  engine::Ref<engine::Text> timerDisplay;
  std::vector<engine::Ref<MissionSlot>> missionSlots;  // in slot order

  // Each slot shows its open mission.
  void LoadMissions();
  // Writes the countdown to the next refresh.
  void SetTimer();
  // Refreshes the missions when the day has turned, and shows the new ones.
  void CheckToRefreshMissions();
  // Removes the screen; a level flow waiting on it goes on.
  void CloseCanvas();

  static void Reflect(engine::TypeBuilder<MissionCanvas>& t);

 protected:
  void Awake() override;
  void Update() override;

 private:
  float secondsSinceTimer_ = 0;
  std::int64_t shownSeconds_ = -1;  // the countdown on screen, so the text is written once a second
};

}  // namespace Torvex
