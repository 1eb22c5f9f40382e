#pragma once
// The route and speeds of a walking character, filled by level design and embedded in the enemy's
// or civilian's controller. Ranges are (minimum, maximum), sampled uniformly with both ends included.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

struct MovementSettings {
  // Which walk the level design means. Enemies and civilians only ever walk routes.
  enum class PathingType { sequencePoints = 0, randomPointsWithinArea = 1 };
  // What sends a wandering character off through an exit point.
  enum class LeaveScreenType { byTime = 0, byPointsReached = 1 };

  engine::Vec2 moveSpeed{1, 5};  // world units per second of scaled time
  engine::Vec2 turnSpeed{0, 0};  // fraction of the turn made per second (see Pathing)
  PathingType pathingMode = PathingType::sequencePoints;
  std::vector<engine::Ref<engine::GameObject>> sequencePoints;  // the route, in order
  bool restAtPoints = false;
  engine::Vec2 restTime{0, 0};  // seconds of scaled time
  bool changeSpeedAfterRest = false;
  engine::Vec2 randomSpeedAfterRest{1, 3};
  bool loopSequence = true;

  // Wandering inside a rectangle (its height is always 0), then leaving through an exit point.
  engine::Ref<engine::GameObject> topLeftCorner;
  engine::Ref<engine::GameObject> botRightCorner;
  bool canLeaveScreen = false;
  engine::Ref<engine::GameObject> leaveScreenPointParent;  // its direct children are the exit points
  LeaveScreenType leaveScreenType = LeaveScreenType::byTime;
  float timeUntilLeave = 0;  // seconds of wandering (byTime)
  int pointsUntilLeave = 0;  // random points reached (byPointsReached)

  static void Reflect(engine::TypeBuilder<MovementSettings>& t);
};

// A uniform sample of a (minimum, maximum) range, both ends included.
float RandomInRange(engine::Vec2 range);

}  // namespace Torvex
