/*
 * Draws one row of the mission screen and runs its claim. SetDisplay keeps the mission it is given
 * and shows nothing, the in-progress look or the complete look. ClaimReward first lets the manager
 * pay and move the stored slot on, then a sequence shows the check mark for a while before
 * SetDisplay brings in the next mission. The claiming flag spans that wait.
 */
#include "game/missions/mission_slot.h"

#include <string>
#include <vector>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/media/animator.h"
#include "game/missions/mission_manager.h"
#include "game/progress/general_format.h"
#include "game/progress/save_manager.h"
#include "game/screens/shown.h"

namespace Torvex {
namespace {

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (text) text->text = std::move(value);
}

}  // namespace

void MissionSlot::SetDisplay(std::shared_ptr<const MissionObj> mission) {
  missionRef = std::move(mission);
  if (!missionRef) {
    SetShown(inProgressContent, false);
    SetShown(completeContent, false);
    return;
  }
  const MissionManager* manager = MissionManager::instance.Get();
  // Progress is looked up by slotNum, not taken from the mission, so callers must pass the mission
  // that is open in this slot. Without a manager it counts as 0.
  const int progress = manager != nullptr ? manager->Progress(slotNum) : 0;
  if (progress < missionRef->amount) {
    SetShown(inProgressContent, true);
    SetShown(completeContent, false);
    SetText(progressTitle, missionRef->title);
    SetText(progressCostDisplay, GeneralFormat(missionRef->reward));
    // Reached only below the target, so 2 of 5 reads 2/5 and a count past the target is not shown.
    SetText(progressAmountDisplay, std::to_string(progress) + "/" + std::to_string(missionRef->amount));
    return;
  }
  SetShown(inProgressContent, false);
  SetShown(completeContent, true);
  SetText(completeTitle, missionRef->title);
  SetText(completeCostDisplay, GeneralFormat(missionRef->reward));
  const std::vector<int> claimStatus = SaveManager::MissionClaimStatus();
  // A slot beyond the end of the stored list counts as unclaimed and keeps its button.
  const bool claimed = slotNum >= 0 && slotNum < static_cast<int>(claimStatus.size()) &&
                       claimStatus[static_cast<std::size_t>(slotNum)] != 0;
  SetShown(claimButton, !claimed);
  SetShown(checkVisual, claimed);
}

void MissionSlot::ClaimReward() {
  // A second tap before the next mission shows, or a tap on a slot with nothing complete, pays nothing.
  if (claiming) return;
  MissionManager* manager = MissionManager::instance.Get();
  if (manager == nullptr || !manager->ClaimReward(slotNum)) return;
  // Set only after a paid claim, so a refused one leaves the slot free for another try.
  claiming = true;
  StartSequence("MissionSlotClaimCo", MissionSlotClaimCo());
}

engine::Sequence MissionSlot::MissionSlotClaimCo() {
  // The row still shows the paid mission here, because the manager's ClaimReward does not redraw
  // it.
  SetShown(claimButton, false);
  SetShown(checkVisual, true);
  if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->Play("MissionSlotClaim");
  co_await engine::WaitSeconds{kNextMissionDelay};
  claiming = false;
  // The mission is looked up after the wait, so a daily refresh in the meantime is taken into
  // account.
  if (MissionManager* manager = MissionManager::instance.Get()) SetDisplay(manager->CurrentMission(slotNum));
}

void MissionSlot::LogFBEvent() {
  if (missionRef && MissionManager::instance)
    MissionManager::instance->LogFBClaimedEvent(missionRef->missionType);
}

void MissionSlot::Reflect(engine::TypeBuilder<MissionSlot>& t) {
  t.Accessor(
       "slotNum", [](const MissionSlot& s) { return s.slotNum; },
       [](MissionSlot& s, int value) {
         // The upper bound is written out here, so a change in the number of slots must reach this
         // check and its message too.
         if (value < 0 || value > 2)
           throw engine::ContentError("expected a slot from 0 to 2, got " + std::to_string(value));
         s.slotNum = value;
       })
      .Field("inProgressContent", &MissionSlot::inProgressContent)
      .Field("completeContent", &MissionSlot::completeContent)
      .Field("claimButton", &MissionSlot::claimButton)
      .Field("checkVisual", &MissionSlot::checkVisual)
      .Field("progressTitle", &MissionSlot::progressTitle)
      .Field("completeTitle", &MissionSlot::completeTitle)
      .Field("progressCostDisplay", &MissionSlot::progressCostDisplay)
      .Field("completeCostDisplay", &MissionSlot::completeCostDisplay)
      .Field("progressAmountDisplay", &MissionSlot::progressAmountDisplay)
      .State("missionRef", &MissionSlot::missionRef)
      .State("claiming", &MissionSlot::claiming)
      .Operation("ClaimReward", &MissionSlot::ClaimReward)
      .Operation("LogFBEvent", &MissionSlot::LogFBEvent);
}

}  // namespace Torvex
