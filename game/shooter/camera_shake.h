#pragma once
// A short shake of the view (a head shot): the object this sits on (the camera's lens) is pushed
// off its pose by a decaying wobble for `seconds` of real time, then put back exactly where it was.
// Anything may ask for one through Kick(); without a shake in the level nothing happens.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class CameraShake final : public engine::Component {
 public:
  static inline engine::Ref<CameraShake> instance;

  // --- level design data ---
  float amplitude = 0.06f;  // metres at the start of a shake of strength 1
  float seconds = 0.28f;
  float frequency = 23;  // wobbles per second

  // Starts a shake of `strength` (1 = a head shot) on the level's shake, if there is one.
  static void Kick(float strength = 1);
  void Shake(float strength);

  static void Reflect(engine::TypeBuilder<CameraShake>& t);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  void TakeBack();

  float strength_ = 0;
  float elapsed_ = 0;
  engine::Vec3 applied_{};  // the offset on the pose now
};

}  // namespace Torvex
