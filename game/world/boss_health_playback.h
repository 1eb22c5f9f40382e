#pragma once
// The boss's kill-cam twin: the bar is full again at the start of the replay, drops with each
// replayed hit, and the boss's twin falls at the replayed killing hit. Vital points show again until
// the replayed bullet passes through them (the bullet hides them itself).
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/template.h"
#include "game/world/boss_health_canvas.h"

namespace Torvex {

class BossHealthPlayback final : public engine::Component {
 public:
  // --- handed over by BossHealth at onPlayBack ---
  engine::Ref<BossHealthCanvas> healthDisplay;
  float totalHealth = 0;
  std::vector<engine::Ref<engine::Collider>> bossCols;
  std::vector<engine::Ref<engine::GameObject>> vitalPoints;
  engine::Ref<engine::AudioSource> audioSource;  // may be absent
  std::shared_ptr<const engine::AudioClip> gruntReplay;

  // --- run-time state ---
  float currentHealth = 0;
  std::shared_ptr<const engine::Template> bloodFx;  // the deathFX of the boss's EnemyController

  // One replayed hit: blood at `hitPoint`, `amount` off the health, the boss's twin killed with
  // dir × mag when nothing is left, the bar and the replay grunt. Nothing once the health is 0.
  void TakeHealth(float amount, engine::Vec3 dir, float mag, engine::Vec3 hitPoint);

  static void Reflect(engine::TypeBuilder<BossHealthPlayback>& t);

 protected:
  void Start() override;
};

}  // namespace Torvex
