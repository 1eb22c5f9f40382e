#pragma once
// Props that move by themselves:
// - WindmillController turns its object about its own forward axis by `rotateSpeed` degrees per
//   second of scaled time (it slows with the world);
// - FigureEightMotion runs its object along a figure eight of width 2 × `size` in its parent's
//   space, at the same real-time pace whatever the (constant) time scale.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace Torvex {

class WindmillController final : public engine::Component {
 public:
  float rotateSpeed = 90;  // degrees per second of scaled time

  static void Reflect(engine::TypeBuilder<WindmillController>& t);

 protected:
  void Update() override;
};

class FigureEightMotion final : public engine::Component {
 public:
  float size = 1;

  // The point of the curve at game time `t` (scaled seconds) under time scale `s`.
  static engine::Vec3 PointAt(float size, double t, float s);

  static void Reflect(engine::TypeBuilder<FigureEightMotion>& t);

 protected:
  void Update() override;

 private:
  engine::Vec3 newPos{};
};

}  // namespace Torvex
