/*
 * Moves scenery every frame: one component adds a small turn to its rotation, the other computes
 * its place on a closed curve directly from the clock, so it gathers no drift.
 */
#include "game/world/prop_motions.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace Torvex {

void WindmillController::Update() {
  // Multiplied on the right below, the turn is about the object's own z axis, however it is
  // tilted.
  const engine::Quat turn = engine::Quat::AngleAxis(rotateSpeed * time().deltaTime, engine::Vec3{0, 0, 1});
  transform().SetLocalRotation(transform().localRotation() * turn);
}

void WindmillController::Reflect(engine::TypeBuilder<WindmillController>& t) {
  t.Field("rotateSpeed", &WindmillController::rotateSpeed);
}

engine::Vec3 FigureEightMotion::PointAt(float size, double t, float s) {
  // A stopped clock holds the object where the curve starts.
  const double r = s > 0 ? t / s : 0.0;
  // y swings twice as fast as x, which makes the crossing. With size 2, r = 0 gives (2, 0), r =
  // π/8 about (1.41, 1) and r = π/4 the centre (0, 0).
  return {static_cast<float>(std::cos(2 * r)) * size, static_cast<float>(std::sin(4 * r)) * 0.5f * size, 0};
}

void FigureEightMotion::Update() {
  newPos = PointAt(size, time().time, world().timeScale());
  transform().SetLocalPosition(newPos);
}

void FigureEightMotion::Reflect(engine::TypeBuilder<FigureEightMotion>& t) {
  t.Field("size", &FigureEightMotion::size).State("newPos", &FigureEightMotion::newPos);
}

}  // namespace Torvex
