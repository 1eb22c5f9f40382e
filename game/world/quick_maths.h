#pragma once
// Small plane-geometry helpers, angles in degrees, on the x–y plane.
#include "engine/core/math.h"

namespace Torvex::QuickMaths {

// (cos, sin) of `degrees`.
engine::Vec2 AngleToVector(float degrees);
// The angle of (x, y), in degrees, in (−180, 180].
float VectorToAngle(float x, float y);
// The unit vector from `source` toward `player` on the x–y plane (z = 0); zero when they coincide.
engine::Vec3 VectorToPlayer(engine::Vec3 source, engine::Vec3 player);
// The angle of the line from `source` to `target` on the x–y plane, in degrees.
float SourceToTargetAngle(engine::Vec3 source, engine::Vec3 target);

}  // namespace Torvex::QuickMaths
