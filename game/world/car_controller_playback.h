#pragma once
// A car's kill-cam twin. The recording moves the car along its drive and, once blown up, its throw;
// the twin blows it up again when the replayed bullet reaches it: the explosion at `spawnPoint`, with
// its replay sound, killing the enemies' twins it catches. A car the shot left whole stays whole, even
// if the replayed bullet grazes it. Nothing wins or scores in the kill-cam.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/scene/template.h"

namespace Torvex {

class CarControllerPlayBack final : public engine::Component {
 public:
  // --- handed over by CarController at onPlayBack ---
  std::shared_ptr<const engine::Template> explosionFX;
  engine::Ref<engine::GameObject> spawnPoint;
  bool blownUpInShot = false;

  // --- run-time state ---
  bool exploded = false;

  static void Reflect(engine::TypeBuilder<CarControllerPlayBack>& t);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Torvex
