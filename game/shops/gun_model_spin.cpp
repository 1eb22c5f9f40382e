/*
 * Turns the model by its speed times the unscaled frame time, so the angle covered does not depend
 * on the frame rate.
 */
#include "game/shops/gun_model_spin.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace Torvex {

void GunModelSpin::Update() {
  transform().Rotate({0, degreesPerSecond * time().unscaledDeltaTime, 0}, engine::Space::World);
}

void GunModelSpin::Reflect(engine::TypeBuilder<GunModelSpin>& t) {
  t.Field("degreesPerSecond", &GunModelSpin::degreesPerSecond);
}

}  // namespace Torvex
