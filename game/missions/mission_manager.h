#pragma once
// The three open missions: gameplay reports its events here (TryLogMissionEvent), the level flow
// asks after a won level whether one is complete, the mission screen shows them and claims their
// rewards, and once a local day has passed the unfinished ones move on (daily_refresh.h).
//
// One lives in each level scene (a scene object with the mission list); without one, callers skip
// their calls. Everything it knows is in the progress store, so a second manager, or the next
// level's, sees the same slots.
//
// A claim pays exactly once: the coins, the slot's progress and the slot's next position are stored
// in one transaction, and only a slot whose stored progress has reached its target can pay, so a
// second tap (or a claim after a process was killed mid-way) finds nothing to pay.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "game/missions/mission_list_obj.h"
#include "game/missions/mission_obj.h"

namespace Torvex {

class MissionManager : public engine::Component {
 public:
  static inline engine::Ref<MissionManager> instance;
  // How often, in real seconds, the manager looks at the clock for the daily refresh.
  static constexpr float kRefreshCheckSeconds = 1;

  // --- level design data ---
  std::shared_ptr<MissionListObj> missionList;

  // --- gameplay events (one step per call) ---
  virtual void TryLogMissionEvent(MissionObj::MissionType missionType);
  // Whether any open mission's progress has reached its target.
  virtual bool hasCompleteMission() const;

  // --- the open missions ---
  // The missions of slots 0, 1, 2; an entry is null when the list is too short to fill that slot.
  std::vector<std::shared_ptr<const MissionObj>> GetCurrentMissions() const;
  std::shared_ptr<const MissionObj> CurrentMission(int slot) const;
  int Progress(int slot) const;
  bool IsComplete(int slot) const;
  // Moves a slot on to its next mission at progress 0 and redraws it on an open mission screen.
  void ReplaceMission(int slotNum);

  // --- claiming ---
  // Pays the slot's reward and moves the slot on, all in one store transaction; then counts the
  // coin counter up and logs "mission_claimed". False (and nothing changes) when the slot's mission
  // is not complete, which is the case right after it was claimed.
  bool ClaimReward(int slot);

  // --- the daily refresh ---
  // Runs RefreshMissions when a new local day has begun since the last refresh (or starts the first
  // day); true when missions moved.
  bool RefreshIfDue();
  // Every slot whose mission is not complete moves on to its next mission; DayCount goes up by 1 and
  // the current local time is stored; one transaction. `moveMissions` false only starts a day.
  void RefreshMissions(bool moveMissions = true);
  // Local ticks until the next refresh, never negative.
  std::int64_t TicksUntilRefresh() const;

  // --- analytics ---
  void LogFBCompleteEvent(MissionObj::MissionType missionType);
  void LogFBClaimedEvent(MissionObj::MissionType missionType);

  static void Reflect(engine::TypeBuilder<MissionManager>& t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  int MissionCount() const;
  // CurrentMission without a shared_ptr copy.
  const MissionObj* CurrentMissionIn(int slot) const;
  void LogMissionEvent(std::string_view name, MissionObj::MissionType missionType) const;
  void ShowBadge() const;
  void RedrawSlot(int slot) const;

  float secondsSinceRefreshCheck_ = 0;
  std::string lastRefreshText_;  // the stored refresh time, read into the same room every check
};

}  // namespace Torvex
