#pragma once
// The autopilot's hand on the bow: it presses, drags the bow onto the arc that reaches the nearest
// living enemy with a full draw, waits for the string to be fully drawn and lets go; then waits for
// the next arrow. It plays through the pointer only, as a finger would.
//
//   waiting for an arrow → pressed (aiming, drawing) → released → waiting for an arrow …
#include "engine/core/math.h"

namespace engine {
class World;
class Input;
}  // namespace engine

namespace Torvex {

class BowController;

class BowAutopilot {
 public:
  // One frame of play; false once there is nothing left to shoot at.
  bool Drive(engine::World& world, engine::Input& input, BowController& bow);

  // The upward launch angle, degrees, that carries a shot of `speed` over `distance` horizontally and
  // `height` up under gravity `g`: the flatter of the two arcs; 45 when out of reach.
  static float LaunchElevation(float speed, float distance, float height, float g);

 private:
  bool held_ = false;
  int settledFrames_ = 0;
  engine::Vec2 finger_{540, 960};
};

}  // namespace Torvex
