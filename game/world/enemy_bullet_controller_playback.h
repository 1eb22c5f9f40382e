#pragma once
// The kill-cam twin of an enemy's shot: a replayed shot that the replayed bullet destroys again, with
// its muzzle flash when it appears and its explosion when it is hit.
//
// The live shot hands its target and effects over when the replay begins (a hit shot is hidden, not
// removed, so the recording has it from its creation); a level may also place one itself, so its
// fields are level design data too.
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
