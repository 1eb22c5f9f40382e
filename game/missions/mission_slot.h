#pragma once
// One row of the mission screen: the mission open in slot `slotNum`, in progress (title, reward,
// "p/amount") or complete (title, reward, and the claim button, or the check once claimed).
//
// The claim button pays through MissionManager::ClaimReward, which pays at most once; the row then
// shows the check, plays its "MissionSlotClaim" animation and, 0.2 s later, the slot's next mission.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/ui/text.h"
#include "game/missions/mission_obj.h"

namespace Torvex {

class MissionSlot : public engine::Component {
 public:
  static constexpr float kNextMissionDelay = 0.2f;  // scaled seconds after a claim

  // --- level design data (the screen's template) ---
  int slotNum = 0;  // 0–2
  engine::Ref<engine::GameObject> inProgressContent;
  engine::Ref<engine::GameObject> completeContent;
  engine::Ref<engine::GameObject> claimButton;
  engine::Ref<engine::GameObject> checkVisual;
  engine::Ref<engine::Text> progressTitle;
  engine::Ref<engine::Text> completeTitle;
  engine::Ref<engine::Text> progressCostDisplay;
  engine::Ref<engine::Text> completeCostDisplay;
  engine::Ref<engine::Text> progressAmountDisplay;

  // --- run-time state ---
  std::shared_ptr<const MissionObj> missionRef;  // the mission shown; null shows neither view
  bool claiming = false;                         // between a paid claim and the next mission

  void SetDisplay(std::shared_ptr<const MissionObj> mission);
  // Bound to the claim button.
  void ClaimReward();
  // Logs "mission_claimed" for the mission shown.
  void LogFBEvent();

  static void Reflect(engine::TypeBuilder<MissionSlot>& t);

 private:
  engine::Sequence MissionSlotClaimCo();
};

}  // namespace Torvex
