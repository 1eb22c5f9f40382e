/*
 * Exposes a character's walking data to the type registry and draws random values from its ranges.
 * The route walk uses the point list and the loop flag, the wandering walk the corners and the
 * exit settings; both share the speeds and rests.
 */
#include "game/world/movement_settings.h"

#include "engine/core/random.h"

namespace Torvex {

void MovementSettings::Reflect(engine::TypeBuilder<MovementSettings>& t) {
  t.Field("moveSpeed", &MovementSettings::moveSpeed)
      .Field("turnSpeed", &MovementSettings::turnSpeed)
      .Field("pathingMode", &MovementSettings::pathingMode)
      .Field("sequencePoints", &MovementSettings::sequencePoints)
      .Field("restAtPoints", &MovementSettings::restAtPoints)
      .Field("restTime", &MovementSettings::restTime)
      .Field("changeSpeedAfterRest", &MovementSettings::changeSpeedAfterRest)
      .Field("randomSpeedAfterRest", &MovementSettings::randomSpeedAfterRest)
      .Field("loopSequence", &MovementSettings::loopSequence)
      .Field("topLeftCorner", &MovementSettings::topLeftCorner)
      .Field("botRightCorner", &MovementSettings::botRightCorner)
      .Field("canLeaveScreen", &MovementSettings::canLeaveScreen)
      .Field("leaveScreenPointParent", &MovementSettings::leaveScreenPointParent)
      .Field("leaveScreenType", &MovementSettings::leaveScreenType)
      .Field("timeUntilLeave", &MovementSettings::timeUntilLeave)
      .Field("pointsUntilLeave", &MovementSettings::pointsUntilLeave);
}

// Movement draws speed and turn once per walk and a rest time at each rest. A range of (1, 5) can
// give 3.2, while equal ends such as (2, 2) fix the value at 2.
float RandomInRange(engine::Vec2 range) { return engine::random::Range(range.x, range.y); }

}  // namespace Torvex
