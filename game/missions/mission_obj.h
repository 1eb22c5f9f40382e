#pragma once
// One mission: which gameplay event advances it. The rest of the mission record (title, target,
// reward) comes with the missions.
#include <string_view>

namespace Torvex {

struct MissionObj {
  static constexpr std::string_view kResourceKind = "asset";

  enum class MissionType {
    LevelComplete = 0,
    Headshot = 1,
    KillBoss = 2,
    HordeComplete = 3,
    UseGG = 4,
    UnlockGearRV = 5,
    UnlockBulletRV = 6,
    KillEnemy = 7,
  };

  MissionType missionType = MissionType::LevelComplete;
};

}  // namespace Torvex
