#pragma once
// A golden bullet: created by the golden gun (and again by the kill-cam), it homes in on its one
// target at `speed` units per real second and kills it; it passes through everything else but the
// boss. A bullet whose target is already dead keeps homing on where it lies.
//
//   created (waiting) → chasing (ChaseEnemy) → removed on hitting its target or the boss
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace Torvex {

class GoldenBulletController final : public engine::Component {
 public:
  // --- level design data ---
  float speed = 40;  // scene units per real second
  float pushForce = 10;
  float bossDamage = 1;

  // --- run-time state ---
  engine::Ref<engine::GameObject> target;  // the enemy body object to chase
  engine::Vec3 destination{};

  // Gives the bullet its target.
  void ChaseEnemy(engine::GameObject* enemy) {
    chaseStarted = true;
    target = enemy;
  }
  bool hasTarget() const { return chaseStarted; }
  void CalculatePerks();

  static void Reflect(engine::TypeBuilder<GoldenBulletController>& t);

 protected:
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void HitDuringReplay(engine::GameObject& hit);
  void HitDuringPlay(engine::GameObject& hit);
  engine::Vec3 PushDirection() const;

  bool chaseStarted = false;
  bool spent = false;  // removal pending (at the end of the frame)
};

}  // namespace Torvex
