/*
 * Converts between degrees and directions on the x–y plane. The standard functions work in
 * radians, so each conversion goes through kDegrees.
 */
#include "game/world/quick_maths.h"

#include <cmath>
#include <numbers>

namespace Torvex::QuickMaths {
namespace {

// Degrees in one radian, about 57.3: 90 / 57.3 gives about 1.571 radians, and multiplying goes
// back.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

}  // namespace

engine::Vec2 AngleToVector(float degrees) {
  const float radians = degrees / kDegrees;
  return {std::cos(radians), std::sin(radians)};
}

float VectorToAngle(float x, float y) { return std::atan2(y, x) * kDegrees; }

engine::Vec3 VectorToPlayer(engine::Vec3 source, engine::Vec3 player) {
  const engine::Vec3 d{player.x - source.x, player.y - source.y, 0};
  // Coinciding points have no direction, so the length is tested before dividing by it.
  return d.SqrLength() > 0 ? d.Normalized() : engine::Vec3{};
}

float SourceToTargetAngle(engine::Vec3 source, engine::Vec3 target) {
  return VectorToAngle(target.x - source.x, target.y - source.y);
}

}  // namespace Torvex::QuickMaths
