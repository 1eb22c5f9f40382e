#include "game/world/car_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "game/flow/level_manager.h"
#include "game/world/car_controller_playback.h"
#include "game/world/prop_kill.h"
#include "game/world/spawn.h"

namespace Torvex {

void CarController::Awake() {
  rb = GetComponent<engine::Rigidbody>();
  PreparePooled(*this, "explosionFX", explosionFX, 1);
}

void CarController::Start() {
  if (LevelManager::instance)
    connections_ += LevelManager::instance->onPlayBack.Attach([this] { OnPlayBack(); });
}

void CarController::Update() {
  if (!diabled && rb) rb->SetVelocity(moveDirection);
}

void CarController::OnTriggerEnter(engine::Collider& other) {
  // From the kill-cam on, the replayed bullet meets the twin. Until then the car blows up even when
  // the last enemy has just died: the bullet is still flying and the shot is still recorded.
  if (diabled || playback || !other.gameObject().CompareTag("Bullet")) return;
  diabled = true;
  explosion = SpawnPooled(*this, "explosionFX", explosionFX, MarkerPosition(*this, spawnPoint));
  const engine::Vec3 n = PushNormal(other.gameObject().transform().position(), transform().position());
  const engine::Vec3 kick{n.x, 0.5f, n.z};
  if (rb) {
    rb->AddForce(kick * explosionForce, engine::ForceMode::Impulse);
    rb->AddTorque(kick * spinForce);
  }
  if (isLastCar && LevelManager::instance) LevelManager::instance->JustWinGame();
}

void CarController::OnPlayBack() {
  playback = true;
  // The shot's blast must not linger into the replay before the car blows up again; switched off,
  // it is the copy the twin's blast takes.
  if (explosion) explosion->SetActive(false);
  auto& twin = gameObject().AddComponent<CarControllerPlayBack>();
  twin.explosionFX = explosionFX;
  twin.spawnPoint = spawnPoint;
  twin.blownUpInShot = diabled;
}

void CarController::Reflect(engine::TypeBuilder<CarController>& t) {
  t.Field("moveDirection", &CarController::moveDirection)
      .Field("explosionFX", &CarController::explosionFX)
      .Field("spawnPoint", &CarController::spawnPoint)
      .Field("explosionForce", &CarController::explosionForce)
      .Field("spinForce", &CarController::spinForce)
      .Field("isLastCar", &CarController::isLastCar)
      .State("rb", &CarController::rb)
      .State("diabled", &CarController::diabled)
      .State("playback", &CarController::playback)
      .Operation("OnPlayBack", &CarController::OnPlayBack);
}

}  // namespace Torvex
