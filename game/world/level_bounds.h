#pragma once
// The volume the level is played in. The bullet leaving it is stopped as by an obstacle, so a shot
// steered past every enemy, up into the sky or away to the side ends as a loss within a few seconds
// instead of flying on for ever.
//
// A level sets `size` (and `center`) in content; a size of zero fits the box around the level's
// colliders when the level starts, grown by `margin` on every side. A level scene without one gets
// the fitted box from the level flow.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class LevelBounds : public engine::Component {
 public:
  static inline engine::Ref<LevelBounds> instance;
  static constexpr float kDefaultMargin = 4;

  // --- level design data ---
  engine::Vec3 center{};  // world space
  engine::Vec3 size{};    // zero on any axis: fitted around the level's objects
  float margin = kDefaultMargin;

  // Whether `point` lies inside the bounds (fitted first when they are still to be fitted).
  bool Contains(engine::Vec3 point);
  // Fits the box around every collider of the level but the player's bullet's, grown by `margin`.
  void FitAroundLevel();

  static void Reflect(engine::TypeBuilder<LevelBounds>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Fits the box once, when the level's objects are all there (at the latest at the first query).
  void Settle();

  bool settled_ = false;
};

}  // namespace Torvex
