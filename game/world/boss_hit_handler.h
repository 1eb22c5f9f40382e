#pragma once
// The boss's hit zones (colliders tagged "Boss") and vital points. A zone takes the damage of the
// bullet or golden bullet that touches it while its boss has health left; a vital point is a zone
// that vanishes after its first hit. Every zone registers with the level's enemy list, so golden
// bullets fly at each of them.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/scene/template.h"
#include "game/world/boss_health.h"

namespace Torvex {

class BossHitHandler : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<BossHealth> healthRef;
  std::shared_ptr<const engine::Template> bloodFX;

  bool BossHasHealth() const { return healthRef && healthRef->currentHealth > 0; }
  // Blood at `bloodSpawnPoint` (when blood is on), then `amount` off the boss's health.
  virtual void OnHit(float amount, engine::Vec3 bloodSpawnPoint, engine::Vec3 dir, float mag);

  static void Reflect(engine::TypeBuilder<BossHitHandler>& t);

 protected:
  void Awake() override;
  void Start() override;
};

class BossVitalPointHandler : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::AudioSource> audioSource;  // may be absent
  std::shared_ptr<const engine::AudioClip> vitalHitSloMo;
  std::shared_ptr<const engine::AudioClip> vitalHitReplay;

  // Its sound, then the point hides: it cannot be hit again.
  virtual void OnVitalPointHit();

  static void Reflect(engine::TypeBuilder<BossVitalPointHandler>& t);
};

}  // namespace Torvex
