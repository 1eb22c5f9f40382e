#pragma once
// The bow of bow levels, used instead of the gun. Pressing draws the string back, dragging turns the
// bow at once within its limits, and lifting the finger shoots a physical arrow whose strength grows
// with the draw (under half a draw it is halved again); a new arrow is nocked a moment later. The bow
// does not slow time; it stops with the level's win or loss.
//
//   arrow nocked → drawing (pressed) → released: arrow flies, string snaps back → arrow nocked …
//   disabled (onWin / onLose): presses and drags do nothing; a release under way completes
#include <memory>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/media/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/template.h"

namespace Torvex {

class EnemyController;

class BowController final : public engine::Component {
 public:
  // --- level design data ---
  engine::Ref<engine::GameObject> bowString;
  engine::Vec3 restingStringPos{};
  engine::Vec3 aimingStringPos{};
  float stringPullBackSpeed = 4;
  float stringReleaseSpeed = 20;
  std::shared_ptr<const engine::Template> arrowPrefab;
  engine::Ref<engine::GameObject> arrowPoint;
  float arrowForce = 10;
  float touchScreenSpeedMult = 1;
  float startXAngle = 0;
  float xRotateSpeed = 0.1f;
  float yRotateSpeed = 0.1f;
  float topLimit = -30;
  float botLimit = 20;
  float leftLimit = -45;
  float rightLimit = 45;

  void SpawnArrow();
  void ShootArrow();
  void DisableBow();
  void HandleRotation();
  // The draw ratio the string's position gives now (halved again under half a draw).
  float DrawRatio() const;

  static void Reflect(engine::TypeBuilder<BowController>& t);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void BeginDraw();
  engine::Sequence PullBackBow();
  engine::Sequence ReleaseBow();
  engine::Sequence MoveString(engine::Vec3 to, float speed);

  float lookAngle = 0;
  float tiltAngle = 0;
  engine::Ref<engine::GameObject> arrowRef;
  engine::Ref<engine::Animator> anim;
  bool hasArrow = false;
  bool pullingBack = false;
  bool disabled = false;
  engine::Connections connections_;
};

// An arrow: it turns to face along its flight, and kills every enemy it touches (it flies on).
class ArrowController final : public engine::Component {
 public:
  float pushForce = 10;  // level design data

  static void Reflect(engine::TypeBuilder<ArrowController>& t);

 protected:
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

// Keeps an enemy's knife in its hand.
class KnifeController final : public engine::Component {
 public:
  engine::Ref<EnemyController> enemy;  // the enemy holding it (level design data)

  static void Reflect(engine::TypeBuilder<KnifeController>& t);

 protected:
  void LateUpdate() override;
};

}  // namespace Torvex
