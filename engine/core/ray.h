#pragma once
// A half-line from `origin` along `direction` (unit length): camera picking and physics ray casts.
#include "engine/core/math.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::Forward();

  constexpr Ray() = default;
  Ray(Vec3 origin_, Vec3 direction_) : origin(origin_), direction(direction_.Normalized()) {}
  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
