#pragma once
// A golden bullet: created by the golden gun, it homes in on its one target and kills it. What the
// kill-cam needs of it now: its speed and its target. The flight, the perks and the hits come with
// the golden gun.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"

namespace Torvex {

class GoldenBulletController : public engine::Component {
 public:
  // --- level design data ---
  float speed = 40;  // scene units per real second
  float pushForce = 10;
  float bossDamage = 1;

  // --- run-time state ---
  engine::Ref<engine::GameObject> target;  // the enemy body object to chase

  // Gives the bullet its target.
  void ChaseEnemy(engine::GameObject* enemy) {
    chaseStarted = true;
    target = enemy;
  }
  bool hasTarget() const { return chaseStarted; }

  static void Reflect(engine::TypeBuilder<GoldenBulletController>& t) {
    t.Field("speed", &GoldenBulletController::speed)
        .Field("pushForce", &GoldenBulletController::pushForce)
        .Field("bossDamage", &GoldenBulletController::bossDamage)
        .State("chaseStarted", &GoldenBulletController::chaseStarted)
        .State("target", &GoldenBulletController::target);
  }

 private:
  bool chaseStarted = false;
};

}  // namespace Torvex
