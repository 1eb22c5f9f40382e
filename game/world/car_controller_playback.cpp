/*
 * Spawns the explosion again once, when a collider whose object carries BulletControllerPlayBack
 * enters the trigger of a car that the shot had blown up.
 */
#include "game/world/car_controller_playback.h"

#include "engine/core/game_object.h"
#include "game/shooter/bullet_controller_playback.h"
#include "game/world/spawn.h"

namespace Torvex {

void CarControllerPlayBack::OnTriggerEnter(engine::Collider& other) {
  if (exploded || !blownUpInShot || other.gameObject().GetComponent<BulletControllerPlayBack>() == nullptr)
    return;
  // Set before the spawn, so a further contact of the replayed bullet returns early and adds no
  // second explosion.
  exploded = true;
  SpawnPooled(*this, "explosionFX", explosionFX, MarkerPosition(*this, spawnPoint));
}

void CarControllerPlayBack::Reflect(engine::TypeBuilder<CarControllerPlayBack>& t) {
  t.State("explosionFX", &CarControllerPlayBack::explosionFX)
      .State("spawnPoint", &CarControllerPlayBack::spawnPoint)
      .State("blownUpInShot", &CarControllerPlayBack::blownUpInShot)
      .State("exploded", &CarControllerPlayBack::exploded);
}

}  // namespace Torvex
