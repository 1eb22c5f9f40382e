/*
 * Names the mission types and checks mission data as it is set through reflection. The setters
 * throw ContentError on a bad value, so a mission filled through them has a known type, a target
 * of at least 1 and a reward not below 0.
 */
#include "game/missions/mission_obj.h"

#include "engine/core/content_error.h"

namespace Torvex {
namespace {

// Indexed by the enum's number, so the order must match MissionType, and a new type needs its name
// at the same position.
constexpr std::string_view kTypeNames[] = {"LevelComplete", "Headshot",     "KillBoss",       "HordeComplete",
                                           "UseGG",         "UnlockGearRV", "UnlockBulletRV", "KillEnemy"};
constexpr int kTypeCount = static_cast<int>(std::size(kTypeNames));

}  // namespace

std::string_view MissionTypeName(MissionObj::MissionType type) {
  const int value = static_cast<int>(type);
  // A number outside the table, such as 8, gives Unknown instead of reading past the array.
  return value >= 0 && value < kTypeCount ? kTypeNames[value] : std::string_view("Unknown");
}

// A mission that no event could ever advance, or that is complete before it starts, is a content
// error rather than a slot that never moves on.
void MissionObj::Reflect(engine::TypeBuilder<MissionObj>& t) {
  t.Accessor(
       "missionType", [](const MissionObj& m) { return static_cast<int>(m.missionType); },
       [](MissionObj& m, int value) {
         if (value < 0 || value >= kTypeCount)
           throw engine::ContentError("expected a mission type from 0 to 7, got " + std::to_string(value));
         m.missionType = static_cast<MissionType>(value);
       })
      .Field("title", &MissionObj::title)
      .Accessor(
          "amount", [](const MissionObj& m) { return m.amount; },
          [](MissionObj& m, int value) {
            if (value < 1)
              throw engine::ContentError("expected a target of at least 1, got " + std::to_string(value));
            m.amount = value;
          })
      .Accessor(
          "reward", [](const MissionObj& m) { return m.reward; },
          [](MissionObj& m, float value) {
            // Written as a negation so that NaN, for which the comparison is false, is refused
            // too.
            if (!(value >= 0)) throw engine::ContentError("expected a reward of at least 0 coins");
            m.reward = value;
          });
}

}  // namespace Torvex
