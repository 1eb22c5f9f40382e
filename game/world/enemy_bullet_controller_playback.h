#pragma once
// The kill-cam twin of an enemy's shot: a replayed shot that the replayed bullet destroys again, with
// its muzzle flash when it appears and its explosion when it is hit.
//
// A live shot hands nothing over (in an ordinary win every shot has been destroyed and removed), so a
// replayed shot is set up by the level: an object carrying this twin with the live shot's effects and
// target, recorded for the replay. Its fields are therefore level design data.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "engine/scene/template.h"

namespace Torvex {

class EnemyBulletControllerPlayback final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // what the shot flies at; the muzzle flash faces it
  std::shared_ptr<const engine::Template> explosionFX;
  std::shared_ptr<const engine::Template> muzzleFx;

  static void Reflect(engine::TypeBuilder<EnemyBulletControllerPlayback>& t);

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;

 private:
  void Explode();

  bool exploded_ = false;  // a shot explodes once, whether hit or removed
};

}  // namespace Torvex
