/*
 * Adds a fading sine offset to the object's local position each frame and remembers it in
 * applied_. LateUpdate takes the previous offset off before adding a new one, so offsets do not
 * pile up and movement from elsewhere is kept.
 */
#include "game/shooter/camera_shake.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace Torvex {

void CameraShake::Awake() { instance = this; }

void CameraShake::Kick(float strength) {
  if (CameraShake* shake = instance.Get()) shake->Shake(strength);
}

void CameraShake::Shake(float strength) {
  // A running shake counts with what is left of it: strength 1 halfway through its time counts as
  // 0.5, so a kick of 0.3 restarts at 0.5 and a kick of 0.8 at 0.8.
  strength_ = std::max(strength_ * (1 - elapsed_ / std::max(seconds, 1e-3f)), strength);
  elapsed_ = 0;
}

void CameraShake::LateUpdate() {
  TakeBack();
  if (strength_ <= 0) return;
  elapsed_ += static_cast<float>(world().time().unscaledDeltaTime);
  if (elapsed_ >= seconds) {
    strength_ = 0;
    return;
  }
  // A `seconds` of zero does not reach this division, because the check above has already
  // returned.
  const float fade = 1 - elapsed_ / seconds;
  const float phase = elapsed_ * frequency * 2 * engine::kPi;
  const float size = amplitude * strength_ * fade * fade;
  // Two frequencies apart so the wobble does not read as a straight line.
  applied_ = {std::sin(phase) * size, std::sin(phase * 1.37f + 1.1f) * size * 0.8f, 0};
  transform().SetLocalPosition(transform().localPosition() + applied_);
}

void CameraShake::TakeBack() {
  if (applied_.SqrLength() == 0) return;
  transform().SetLocalPosition(transform().localPosition() - applied_);
  applied_ = {};
}

void CameraShake::OnDisable() {
  TakeBack();
  strength_ = 0;
}

void CameraShake::Reflect(engine::TypeBuilder<CameraShake>& t) {
  t.Field("amplitude", &CameraShake::amplitude)
      .Field("seconds", &CameraShake::seconds)
      .Field("frequency", &CameraShake::frequency)
      .Operation("Shake", &CameraShake::Shake);
}

}  // namespace Torvex
