#pragma once
// The three open missions. Gameplay reports its events here; the level flow asks whether a mission
// is complete after a won level. Until the missions are built, `instance` stays absent and callers
// skip both calls.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/missions/mission_obj.h"

namespace Torvex {

class MissionManager : public engine::Component {
 public:
  static inline engine::Ref<MissionManager> instance;

  virtual void TryLogMissionEvent(MissionObj::MissionType /*missionType*/) {}
  virtual bool hasCompleteMission() const { return false; }
};

}  // namespace Torvex
