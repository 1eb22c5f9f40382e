/*
 * Keeps the open missions moving: events raise their progress, a claim pays and moves a slot on,
 * and a new local day moves the unfinished ones. A slot's mission is not held in a field but
 * worked out at each use from the stored position and the length of missionList. Update polls
 * RefreshIfDue, which reads the stored time, asks DecideMissionRefresh and acts on the answer
 * through RefreshMissions. Claim and refresh prepare their new values first, write them in one
 * transaction, and update counters or rows only after the commit.
 */
#include "game/missions/mission_manager.h"

#include <array>
#include <climits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/missions/daily_refresh.h"
#include "game/missions/mission_canvas.h"
#include "game/missions/mission_slot.h"
#include "game/missions/mission_slots.h"
#include "game/progress/currency_manager.h"
#include "game/progress/operation_argument.h"
#include "game/progress/save_manager.h"
#include "game/screens/tabs_canvas.h"
#include "game/services/app_events.h"

namespace Torvex {

using mission_slots::kSlotCount;

void MissionManager::Awake() { instance = this; }

void MissionManager::Start() { RefreshIfDue(); }

void MissionManager::Update() {
  secondsSinceRefreshCheck_ += time().unscaledDeltaTime;
  if (secondsSinceRefreshCheck_ < kRefreshCheckSeconds) return;
  // Set to zero rather than reduced by the interval: after a long frame one check is enough, since
  // a single refresh covers any number of missed days.
  secondsSinceRefreshCheck_ = 0;
  RefreshIfDue();
}

// --- the open missions ---

int MissionManager::MissionCount() const {
  // A missing list counts as empty, so the slot checks below turn every slot away before
  // missionList is dereferenced.
  return missionList ? static_cast<int>(missionList->missions.size()) : 0;
}

std::shared_ptr<const MissionObj> MissionManager::CurrentMission(int slot) const {
  const int count = MissionCount();
  // With two missions in the list, slots 0 and 1 are filled and slot 2 gives null.
  if (slot < 0 || slot >= kSlotCount || slot >= count) return nullptr;
  // The stored position goes through ValidPosition with the present count before it is used as an
  // index, because the list may have a different length than when the position was stored.
  return missionList
      ->missions[mission_slots::ValidPosition(mission_slots::StoredPosition(slot), slot, count)];
}

// The list keeps its missions alive for as long as the manager holds it.
const MissionObj* MissionManager::CurrentMissionIn(int slot) const {
  const int count = MissionCount();
  if (slot < 0 || slot >= kSlotCount || slot >= count) return nullptr;
  return missionList->missions[mission_slots::ValidPosition(mission_slots::StoredPosition(slot), slot, count)]
      .get();
}

std::vector<std::shared_ptr<const MissionObj>> MissionManager::GetCurrentMissions() const {
  std::vector<std::shared_ptr<const MissionObj>> missions;
  for (int slot = 0; slot < kSlotCount; ++slot) missions.push_back(CurrentMission(slot));
  return missions;
}

int MissionManager::Progress(int slot) const {
  if (slot < 0 || slot >= kSlotCount) return 0;
  // The result can be above the mission's amount, because events keep counting past the target.
  return SaveManager::MissionProgresses()[static_cast<std::size_t>(slot)];
}

bool MissionManager::IsComplete(int slot) const {
  const std::shared_ptr<const MissionObj> mission = CurrentMission(slot);
  // A slot without a mission is not complete, whatever progress is stored for it.
  return mission && Progress(slot) >= mission->amount;
}

bool MissionManager::hasCompleteMission() const {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (IsComplete(slot)) return true;
  }
  return false;
}

// --- gameplay events ---

// Runs at every kill: the slots are read one by one and the progress kept in a fixed array, so
// nothing is allocated.
void MissionManager::TryLogMissionEvent(MissionObj::MissionType missionType) {
  std::array<const MissionObj*, kSlotCount> missions{};
  for (int slot = 0; slot < kSlotCount; ++slot)
    missions[static_cast<std::size_t>(slot)] = CurrentMissionIn(slot);
  // A local copy takes the steps and is stored once at the end, so an event that advances several
  // slots causes a single write.
  SaveManager::MissionSlotValues progresses = SaveManager::MissionProgressValues();
  bool advanced = false;
  bool newlyComplete = false;
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const MissionObj* mission = missions[static_cast<std::size_t>(slot)];
    // Slots with the same mission type each take the step, so one kill can advance two missions.
    if (mission == nullptr || mission->missionType != missionType) continue;
    int& progress = progresses[static_cast<std::size_t>(slot)];
    // Not capped at the target; only kept from wrapping round.
    if (progress < INT_MAX) ++progress;
    advanced = true;
    if (progress >= mission->amount) {
      // Equality picks the step that reaches the target: with amount 5, going from 4 to 5 raises
      // the badge and going from 5 to 6 does not.
      newlyComplete = newlyComplete || progress == mission->amount;
      LogFBCompleteEvent(missionType);
    }
  }
  // No open mission wanted this event, so the store is left unwritten.
  if (!advanced) return;
  SaveManager::SetMissionProgressValues(progresses);
  if (newlyComplete) ShowBadge();
}

// A mission that has just reached its target raises the missions tab's badge until the tab is opened.
void MissionManager::ShowBadge() const {
  if (TabsCanvas* tabs = TabsCanvas::instance.Get()) {
    tabs->ToggleMissionNotification(true);
  } else {
    SaveManager::SetMissionNotification(1);
  }
}

void MissionManager::ReplaceMission(int slotNum) {
  // An empty list has no next position to work out, so nothing is stored or redrawn.
  if (slotNum < 0 || slotNum >= kSlotCount || MissionCount() == 0) return;
  const int next =
      mission_slots::NextPosition(mission_slots::StoredPosition(slotNum), slotNum, MissionCount());
  mission_slots::StorePosition(slotNum, next);
  RedrawSlot(slotNum);
}

void MissionManager::RedrawSlot(int slot) const {
  MissionCanvas* canvas = MissionCanvas::instance.Get();
  // A closed screen needs no redraw, since it reads the slots when it opens, and a screen with
  // fewer rows skips the rest. The slot must not be negative; the callers check it or count up
  // from 0.
  if (canvas == nullptr || slot >= static_cast<int>(canvas->missionSlots.size())) return;
  if (MissionSlot* row = canvas->missionSlots[static_cast<std::size_t>(slot)].Get())
    row->SetDisplay(CurrentMission(slot));
}

// --- claiming ---

bool MissionManager::ClaimReward(int slot) {
  const std::shared_ptr<const MissionObj> mission = CurrentMission(slot);
  // A null mission also covers a slot number out of range, so from here on the slot can be used as
  // an index.
  if (!mission || Progress(slot) < mission->amount) return false;

  const float before = SaveManager::Coins();
  // Both ends of the change are kept for the coin counter: 100 coins and a reward of 50 store 150
  // and pass 100 and 150 on.
  const float after = before + mission->reward;
  const auto index = static_cast<std::size_t>(slot);
  std::vector<int> progresses = SaveManager::MissionProgresses();
  std::vector<int> claimStatus = SaveManager::MissionClaimStatus();
  // Progress past the target is dropped, not carried over: 7 of 5 still starts the next mission at
  // 0.
  progresses[index] = 0;
  claimStatus[index] = 0;
  const int next = mission_slots::NextPosition(mission_slots::StoredPosition(slot), slot, MissionCount());
  {
    // The block ends the transaction before the counter and the analytics run, and a refused
    // commit returns from inside it, so neither reports a claim that was not stored.
    SaveManager::Transaction together;
    SaveManager::SetCoins(after);
    SaveManager::SetMissionClaimStatus(claimStatus);
    SaveManager::SetMissionProgresses(progresses);
    mission_slots::StorePosition(slot, next);
    if (!together.Commit()) {
      engine::log::Error("Mission reward not paid: the progress store refused the claim");
      return false;
    }
  }
  // The coins are already stored, so a scene without a currency manager still pays.
  if (CurrencyManager* currency = CurrencyManager::instance.Get()) currency->AddCoins(before, after);
  LogFBClaimedEvent(mission->missionType);
  return true;
}

// --- the daily refresh ---

bool MissionManager::RefreshIfDue() {
  SaveManager::ReadLastMissionRefreshTime(lastRefreshText_);
  const auto last = SaveManager::ParseTimeStamp(lastRefreshText_);
  switch (DecideMissionRefresh(last, SaveManager::NowTicks())) {
    case MissionRefreshAction::None:
      return false;
    case MissionRefreshAction::StartDay:
      RefreshMissions(false);
      // The day has been started, but no mission moved, so the caller is told there is nothing new
      // to show.
      return false;
    case MissionRefreshAction::Refresh:
      RefreshMissions(true);
      return true;
  }
  return false;
}

void MissionManager::RefreshMissions(bool moveMissions) {
  const int count = MissionCount();
  std::vector<int> progresses = SaveManager::MissionProgresses();
  std::vector<int> claimStatus = SaveManager::MissionClaimStatus();
  std::vector<int> positions;
  for (int slot = 0; slot < kSlotCount; ++slot) positions.push_back(mission_slots::StoredPosition(slot));
  // Remembers which slots changed, so that a slot that stays has no position written and no row
  // redrawn.
  std::vector<bool> moved(kSlotCount, false);
  if (moveMissions) {
    // The second bound leaves slots that a short list cannot fill at their stored position.
    for (int slot = 0; slot < kSlotCount && slot < count; ++slot) {
      if (IsComplete(slot)) continue;  // a complete mission waits for its claim
      const auto index = static_cast<std::size_t>(slot);
      positions[index] = mission_slots::NextPosition(positions[index], slot, count);
      progresses[index] = 0;
      claimStatus[index] = 0;
      moved[index] = true;
    }
  }
  {
    SaveManager::Transaction together;
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (moved[static_cast<std::size_t>(slot)])
        mission_slots::StorePosition(slot, positions[static_cast<std::size_t>(slot)]);
    }
    // Starting a day leaves progress and claim status unwritten, while the day count and the time
    // below are stored in both cases.
    if (moveMissions) {
      SaveManager::SetMissionProgresses(progresses);
      SaveManager::SetMissionClaimStatus(claimStatus);
    }
    // A negative count becomes 0 instead of rising by one: -3 gives 0, and 4 gives 5.
    SaveManager::SetDayCount(SaveManager::DayCount() < 0 ? 0 : SaveManager::DayCount() + 1);
    // The time belongs in the same transaction as the moves: stored on its own, it could mark the
    // day as done while the missions stayed put.
    SaveManager::SetLastMissionRefreshTime(SaveManager::NowTimeStamp());
    if (!together.Commit()) {
      engine::log::Error("Missions not refreshed: the progress store refused the refresh");
      return;
    }
  }
  // Redrawing waits until the transaction has ended, because RedrawSlot looks the mission up again
  // from the stored position.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (moved[static_cast<std::size_t>(slot)]) RedrawSlot(slot);
  }
}

std::int64_t MissionManager::TicksUntilRefresh() const {
  // Reads the stored time afresh instead of using lastRefreshText_, which is only as recent as the
  // last check.
  return TicksUntilMissionRefresh(SaveManager::ParseTimeStamp(SaveManager::LastMissionRefreshTime()),
                                  SaveManager::NowTicks());
}

// --- analytics ---

void MissionManager::LogMissionEvent(std::string_view name, MissionObj::MissionType missionType) const {
  // Qualified with the namespace, because the plain name would find this method first.
  Torvex::LogMissionEvent(name, MissionTypeName(missionType));
}

void MissionManager::LogFBCompleteEvent(MissionObj::MissionType missionType) {
  LogMissionEvent("mission_complete", missionType);
}

void MissionManager::LogFBClaimedEvent(MissionObj::MissionType missionType) {
  LogMissionEvent("mission_claimed", missionType);
}

// --- reflection ---

void MissionManager::Reflect(engine::TypeBuilder<MissionManager>& t) {
  t.Field("missionList", &MissionManager::missionList)
      .Property("hasCompleteMission", [](const MissionManager& m) { return m.hasCompleteMission(); })
      .Property("progresses", [](const MissionManager&) { return SaveManager::MissionProgresses(); })
      .Property("ticksUntilRefresh", [](const MissionManager& m) { return m.TicksUntilRefresh(); })
      .OperationFn("RefreshIfDue", [](MissionManager& m, const nlohmann::json&) { m.RefreshIfDue(); })
      .Operation("TryLogMissionEvent", &MissionManager::TryLogMissionEvent)
      .OperationFn("ReplaceMission",
                   [](MissionManager& m, const nlohmann::json& arg) {
                     m.ReplaceMission(OperationArgument<int>(arg, "ReplaceMission"));
                   })
      .OperationFn("ClaimReward", [](MissionManager& m, const nlohmann::json& arg) {
        // The result is dropped here, so a tool can tell a paid claim by the slot's entry in
        // progresses going back to 0.
        m.ClaimReward(OperationArgument<int>(arg, "ClaimReward"));
      });
}

}  // namespace Torvex
