#pragma once
// One mission, a data asset: which gameplay event advances it, the text its slot shows, how many
// events complete it and the coins its claim pays.
#include <string>
#include <string_view>

#include "engine/core/reflect.h"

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
  std::string title;
  int amount = 1;    // the target count, at least 1
  float reward = 0;  // coins paid on claim, not negative

  static void Reflect(engine::TypeBuilder<MissionObj>& t);
};

// The type's own name ("KillEnemy"), as the analytics events carry it.
std::string_view MissionTypeName(MissionObj::MissionType type);

}  // namespace Torvex
