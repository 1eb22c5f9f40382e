#pragma once
// A boss's health, on the boss's object beside its EnemyController. Every hit takes the bullet's
// boss damage; the hit that leaves nothing kills the boss (ragdoll, coins, the level's enemy count)
// and logs the boss mission. The bar follows; at onPlayBack a twin replays the hits.
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "game/world/boss_health_canvas.h"

namespace Torvex {

class BossHealth final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<BossHealthCanvas> healthDisplay;
  float totalHealth = 100;
  std::vector<engine::Ref<engine::Collider>> bossCols;
  std::vector<engine::Ref<engine::GameObject>> vitalPoints;
  engine::Ref<engine::AudioSource> audioSource;  // may be absent
  std::shared_ptr<const engine::AudioClip> gruntSloMo;
  std::shared_ptr<const engine::AudioClip> gruntReplay;

  // --- run-time state ---
  float currentHealth = 0;  // never below 0

  // One hit: `amount` off the health; the boss dies with dir × mag when nothing is left. Nothing
  // once the health is 0.
  void TakeHealth(float amount, engine::Vec3 dir, float mag);
  void OnPlayBack();

  static void Reflect(engine::TypeBuilder<BossHealth>& t);

 protected:
  void Awake() override;
  void Start() override;

 private:
  float Fraction() const { return totalHealth > 0 ? currentHealth / totalHealth : 0.0f; }
  engine::Connections connections_;
};

}  // namespace Torvex
