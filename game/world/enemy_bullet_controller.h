#pragma once
// The slow shot a shooting enemy fires at the player. It flies `speed` units per real second
// whatever the time scale, does no harm when it arrives and hangs at its target, within one frame's
// travel of it. It counts as one more enemy of the level: the player's bullet must fly through it,
// which pays the coins of a body kill and reports one death to the level flow. Once the level is
// won or lost it stays where it is and contacts have no effect.
//
// A hit shot explodes and is hidden rather than removed, so the kill-cam has it from its creation to
// the hit: when the replay begins it hands over to its twin (EnemyBulletControllerPlayback), which
// flashes and explodes again as the replayed shot appears and is hit.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/scene/template.h"

namespace engine {
class Collider;
}

namespace Torvex {

class EnemyBulletController final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;  // set by the firing enemy (its target)
  std::shared_ptr<const engine::Template> explosionFX;
  float speed = 5;  // world units per real second; set by the firing enemy (its shootSpeed)
  std::shared_ptr<const engine::Template> muzzleFx;

  engine::Vec3 destination() const { return destination_; }

  static void Reflect(engine::TypeBuilder<EnemyBulletController>& t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void OnPlayBack();

  engine::Vec3 destination_{};  // the point the shot steers toward in this frame
  bool hit_ = false;
  engine::Connection playBack_;
};

}  // namespace Torvex
