#pragma once
// Moves a character toward one point: each frame it turns a little toward the point and steps
// forward along its facing, in scaled time, so slow motion slows the walk with everything else.
// There is no path finding and no collision test; routes are laid out clear by level design.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"

namespace Torvex {

class Pathing final : public engine::Component {
 public:
  // True while a point-to-point move is making progress.
  bool moving = false;

  // The point-to-point move. It ends once the character has covered the straight-line distance to
  // `point` measured from where it started (less 0.01), not when it stands on the point: a character
  // that must turn a lot walks an arc and stops wherever that length runs out.
  engine::Sequence MoveToPoint(engine::Vec3 point, float moveSpeed, float turnSpeed);
  // One turning step: the rotation moves toward looking along `dir` (up kept up) by the fraction
  // turnSpeed × the frame's scaled time; a fraction of 1 or more lands on it exactly.
  void TurnTowardsDestination(engine::Vec3 dir, float turnSpeed);

  // Ends every move in progress at once, also those that run inside another component's walk.
  void CancelMoves();

  static void Reflect(engine::TypeBuilder<Pathing>& t);

 private:
  engine::Vec3 lastDirection{};    // the last flat direction of travel
  unsigned cancelGeneration_ = 0;  // moves started before the last CancelMoves end
};

}  // namespace Torvex
