#pragma once
// A car driving through the scene at a constant velocity. The player's bullet blows it up once: an
// explosion at `spawnPoint`, the car thrown and spun away from the bullet. Blowing up the car marked
// `isLastCar` wins the level, whatever else still drives. At onPlayBack its twin takes over: the
// shot's explosion, if it still shows, goes, and the twin blows the car up again in the kill-cam.
//
//   driving → blown up (diabled; physics takes over) → at onPlayBack: the twin re-enacts the blast
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/template.h"

namespace Torvex {

class CarController final : public engine::Component {
 public:
  // --- level design data ---
  engine::Vec3 moveDirection{};  // the car's velocity
  std::shared_ptr<const engine::Template> explosionFX;
  engine::Ref<engine::GameObject> spawnPoint;
  float explosionForce = 0;
  float spinForce = 0;
  bool isLastCar = false;

  void OnPlayBack();

  static void Reflect(engine::TypeBuilder<CarController>& t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<engine::Rigidbody> rb;
  bool diabled = false;  // blown up
  bool playback = false;
  engine::Ref<engine::GameObject> explosion;  // the shot's explosion, while it lasts
  engine::Connections connections_;
};

}  // namespace Torvex
