#include "game/world/car_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/flow/level_manager.h"
#include "game/world/prop_kill.h"
#include "game/world/spawn.h"

namespace Torvex {

void CarController::Awake() { rb = GetComponent<engine::Rigidbody>(); }

void CarController::Update() {
  if (!diabled && rb) rb->SetVelocity(moveDirection);
}

void CarController::OnTriggerEnter(engine::Collider& other) {
  if (diabled || !other.gameObject().CompareTag("Bullet")) return;
  // The kill-cam's replayed bullet meets the car again; the recording already shows the blast.
  if (LevelManager::instance && LevelManager::instance->won) return;
  diabled = true;
  Spawn(*this, "explosionFX", explosionFX, MarkerPosition(*this, spawnPoint));
  const engine::Vec3 n = PushNormal(other.gameObject().transform().position(), transform().position());
  const engine::Vec3 kick{n.x, 0.5f, n.z};
  if (rb) {
    rb->AddForce(kick * explosionForce, engine::ForceMode::Impulse);
    rb->AddTorque(kick * spinForce);
  }
  if (isLastCar && LevelManager::instance) LevelManager::instance->JustWinGame();
}

void CarController::Reflect(engine::TypeBuilder<CarController>& t) {
  t.Field("moveDirection", &CarController::moveDirection)
      .Field("explosionFX", &CarController::explosionFX)
      .Field("spawnPoint", &CarController::spawnPoint)
      .Field("explosionForce", &CarController::explosionForce)
      .Field("spinForce", &CarController::spinForce)
      .Field("isLastCar", &CarController::isLastCar)
      .State("rb", &CarController::rb)
      .State("diabled", &CarController::diabled);
}

}  // namespace Torvex
