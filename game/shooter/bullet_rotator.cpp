#include "game/shooter/bullet_rotator.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace Torvex {

void BulletRotator::Update() {
  // Scaled time: the spin slows with the world.
  transform().Rotate({0, 0, rotateSpeed * time().deltaTime}, engine::Space::Self);
}

void BulletRotator::Reflect(engine::TypeBuilder<BulletRotator>& t) {
  t.Field("rotateSpeed", &BulletRotator::rotateSpeed);
}

}  // namespace Torvex
