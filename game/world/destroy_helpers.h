#pragma once
// Objects that go when the shot begins or when the bullet touches them:
// - DestroyOnShoot: removed the moment the player fires, with the normal gun or the golden gun
//   (aim hints, arrows);
// - DestroyOnBulletTouch: the bullet's touch shows `particleSystem` and hides `objectToTurnOff`.
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"

namespace Torvex {

class DestroyOnShoot final : public engine::Component {
 public:
  static void Reflect(engine::TypeBuilder<DestroyOnShoot>& t);

 protected:
  void Start() override;

 private:
  // Detach with the component (the connections are owned here).
  engine::Connections connections_;
};

class DestroyOnBulletTouch final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> particleSystem;
  engine::Ref<engine::GameObject> objectToTurnOff;

  static void Reflect(engine::TypeBuilder<DestroyOnBulletTouch>& t);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Torvex
