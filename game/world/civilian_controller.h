#pragma once
// A bystander that must not die: its first death before the level is won loses the level at once.
// It answers the same killers as an enemy (ICanDie, the tag "Enemy") but is not counted among the
// level's enemies, earns nothing and logs nothing. Once the level is won, hits have no effect.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/media/animator.h"
#include "engine/scene/template.h"
#include "game/world/i_can_die.h"
#include "game/world/movement.h"
#include "game/world/movement_settings.h"
#include "game/world/ragdoll_controller.h"

namespace Torvex {

class CivilianController final : public engine::Component, public ICanDie {
 public:
  // --- level design data ---
  engine::Ref<RagdollController> ragdoll;  // replaced by the first one on the object or below, if any
  std::shared_ptr<const engine::Template> deathFX;
  engine::Ref<engine::GameObject> deathFxSpawnPoint;
  bool runOnStart = false;  // walk from the start; the replay twin uses the run speed
  bool isSurfing = false;
  engine::Ref<engine::GameObject> surfboardRef;
  engine::Ref<engine::GameObject> surfboardParentRef;
  MovementSettings movementSettings;

  // --- run-time state ---
  bool dead = false;

  // Kill and push with dir × magnitude, and lose the level; nothing once the level is won.
  void Die(engine::Vec3 dir, float magnitude) override;
  bool IsDead() const override { return dead; }

  static void Reflect(engine::TypeBuilder<CivilianController>& t);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void OnLose();
  void OnPlayBack();
  void StopWalk();

  engine::Ref<engine::Animator> anim;
  engine::Ref<Movement> movement;
  engine::SequenceHandle movementCo;  // the route walk now running
  engine::Connections connections_;
};

}  // namespace Torvex
