/*
 * Turns touch input into drawing, aiming and shooting a bow, and steers the arrows and knives that
 * go with it. Update starts one of two sequences, PullBackBow or ReleaseBow, and stops the other
 * first, because both move the same string. The string's position is itself the measure of the
 * draw: ShootArrow reads it through DrawRatio to scale the impulse. `hasArrow` gates the cycle,
 * cleared by the shot and set again by SpawnArrow near the end of the release. Once loose, the
 * arrow is handled by ArrowController.
 */
#include "game/shooter/bow_controller.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/media/trail_renderer.h"
#include "engine/physics/rigidbody.h"
#include "game/flow/level_manager.h"
#include "game/world/enemy_controller.h"
#include "game/world/i_can_die.h"
#include "game/world/spawn.h"

namespace Torvex {
namespace {

// Distance at which MoveString counts as arrived. Its steps shrink as it nears the target, so
// waiting for an exact match could take very long.
constexpr float kStringTolerance = 0.01f;
constexpr float kBowRoll = -15;

}  // namespace

void BowController::Awake() { anim = GetComponentInChildren<engine::Animator>(true); }

void BowController::Start() {
  if (LevelManager::instance) {
    connections_ += LevelManager::instance->onWin.Attach([this] { DisableBow(); });
    connections_ += LevelManager::instance->onLose.Attach([this] { DisableBow(); });
  }
  if (bowString) bowString->transform().SetLocalPosition(restingStringPos);
  SpawnArrow();
  engine::Vec3 angles = transform().localEulerAngles();
  angles.x = startXAngle;
  transform().SetLocalEulerAngles(angles);
}

void BowController::SpawnArrow() {
  // Set even when there is no prefab or point to spawn from, so the draw and release cycle goes
  // on; ShootArrow then simply finds no arrow.
  hasArrow = true;
  if (!arrowPrefab || !arrowPoint) return;
  if (engine::GameObject* arrow = Spawn(*this, "arrowPrefab", arrowPrefab, arrowPoint->transform().position(),
                                        arrowPoint->transform().rotation())) {
    arrow->SetParent(arrowPoint.Get(), true);
    arrowRef = arrow;
  }
}

void BowController::Update() {
  if (disabled) return;
  const auto* input = world().GetModule<engine::Input>();
  if (input == nullptr) return;
  if (input->GetMouseButtonDown(0) && hasArrow) BeginDraw();
  if (input->GetMouseButton(0)) {
    // Covers a finger already held down when the new arrow arrives: the draw starts without a
    // fresh press. `pullingBack` keeps it from restarting on later frames.
    if (hasArrow && !pullingBack) BeginDraw();
    HandleRotation();
  }
  if (input->GetMouseButtonUp(0) && hasArrow) {
    // The pull must end before the release starts, or both sequences would move the string in
    // opposite directions.
    StopSequence("PullBackBow");
    StartSequence("ReleaseBow", ReleaseBow());
  }
}

void BowController::BeginDraw() {
  if (anim) anim->SetBool("Aim", true);
  // A release may still be in its last wait, after the new arrow was nocked. Left running, it
  // would switch "Aim" off in the middle of this draw.
  StopSequence("ReleaseBow");
  StartSequence("PullBackBow", PullBackBow());
}

void BowController::HandleRotation() {
  const auto* input = world().GetModule<engine::Input>();
  const engine::Vec2 delta = input != nullptr ? input->GetTouch(0).deltaPosition : engine::Vec2{};
  lookAngle += delta.x * yRotateSpeed * touchScreenSpeedMult;
  // Moving the finger towards positive y lowers the angle, which is why `topLimit` is the smaller
  // bound. std::clamp needs topLimit <= botLimit and leftLimit <= rightLimit.
  tiltAngle -= delta.y * xRotateSpeed * touchScreenSpeedMult;
  // Stored clamped: dragging back leaves the limit at once.
  lookAngle = std::clamp(lookAngle, leftLimit, rightLimit);
  tiltAngle = std::clamp(tiltAngle, topLimit, botLimit);
  // The start angle is added after clamping, so the tilt limits are relative to it: with
  // startXAngle 10 and the default limits, the bow tilts from -20 to 30.
  transform().SetLocalEulerAngles({tiltAngle + startXAngle, lookAngle, kBowRoll});
}

// Each frame covers the fraction deltaTime * speed of the distance still left, so the string slows
// as it arrives: at speed 4 and a 0.02 s frame that is 8 percent. The loop also ends if the string
// object disappears.
engine::Sequence BowController::MoveString(engine::Vec3 to, float speed) {
  while (bowString && (bowString->transform().localPosition() - to).Length() > kStringTolerance) {
    const engine::Vec3 from = bowString->transform().localPosition();
    bowString->transform().SetLocalPosition(
        engine::Lerp(from, to, engine::Clamp01(time().deltaTime * speed)));
    co_await engine::WaitFrame{};
  }
}

engine::Sequence BowController::PullBackBow() {
  pullingBack = true;
  co_await MoveString(aimingStringPos, stringPullBackSpeed);
  if (bowString) bowString->transform().SetLocalPosition(aimingStringPos);
}

engine::Sequence BowController::ReleaseBow() {
  pullingBack = false;
  // Shoots before the string moves, since the draw ratio is taken from where the string is now.
  ShootArrow();
  co_await MoveString({0.1f, restingStringPos.y, restingStringPos.z}, stringReleaseSpeed);
  co_await MoveString({0.25f, restingStringPos.y, restingStringPos.z}, stringReleaseSpeed);
  co_await MoveString(restingStringPos, stringReleaseSpeed);
  if (bowString) bowString->transform().SetLocalPosition(restingStringPos);
  co_await engine::WaitSeconds{0.25f};
  SpawnArrow();
  co_await engine::WaitSeconds{1.0f};
  if (anim) anim->SetBool("Aim", false);
}

// Measures the draw along x only, from 0 at rest to 1 at the aiming position. With rest at 0 and
// aim at -0.4, a string at -0.1 gives 0.25, halved to 0.125; at -0.2 it gives the full 0.5. A
// missing string or equal x positions give 0, which also avoids dividing by zero.
float BowController::DrawRatio() const {
  const float span = aimingStringPos.x - restingStringPos.x;
  if (!bowString || span == 0) return 0;
  float r = (bowString->transform().localPosition().x - restingStringPos.x) / span;
  if (r < 0.5f) r *= 0.5f;
  return r;
}

void BowController::ShootArrow() {
  hasArrow = false;
  const float r = DrawRatio();
  engine::GameObject* arrow = arrowRef.Get();
  arrowRef = nullptr;
  if (arrow == nullptr) return;
  // Detached first, so that turning the bow no longer carries the arrow along.
  arrow->SetParent(nullptr, true);
  if (auto* trail = arrow->GetComponentInChildren<engine::TrailRenderer>(true)) trail->emitting = true;
  if (auto* body = arrow->GetComponent<engine::Rigidbody>()) {
    // The body becomes dynamic before the impulse is applied. This also lets
    // ArrowController::Update start turning the arrow, as it skips kinematic bodies.
    body->SetKinematic(false);
    body->SetUseGravity(true);
    body->AddForce(arrow->transform().forward() * (arrowForce * r), engine::ForceMode::Impulse);
  }
}

// Only Update checks this flag, so sequences already started run to their end.
void BowController::DisableBow() { disabled = true; }

void BowController::Reflect(engine::TypeBuilder<BowController>& t) {
  t.Field("bowString", &BowController::bowString)
      .Field("restingStringPos", &BowController::restingStringPos)
      .Field("aimingStringPos", &BowController::aimingStringPos)
      .Field("stringPullBackSpeed", &BowController::stringPullBackSpeed)
      .Field("stringReleaseSpeed", &BowController::stringReleaseSpeed)
      .Field("arrowPrefab", &BowController::arrowPrefab)
      .Field("arrowPoint", &BowController::arrowPoint)
      .Field("arrowForce", &BowController::arrowForce)
      .Field("touchScreenSpeedMult", &BowController::touchScreenSpeedMult)
      .Field("startXAngle", &BowController::startXAngle)
      .Field("xRotateSpeed", &BowController::xRotateSpeed)
      .Field("yRotateSpeed", &BowController::yRotateSpeed)
      .Field("topLimit", &BowController::topLimit)
      .Field("botLimit", &BowController::botLimit)
      .Field("leftLimit", &BowController::leftLimit)
      .Field("rightLimit", &BowController::rightLimit)
      .State("lookAngle", &BowController::lookAngle)
      .State("tiltAngle", &BowController::tiltAngle)
      .State("arrowRef", &BowController::arrowRef)
      .State("hasArrow", &BowController::hasArrow)
      .State("pullingBack", &BowController::pullingBack)
      .State("disabled", &BowController::disabled)
      .Operation("SpawnArrow", &BowController::SpawnArrow)
      .Operation("ShootArrow", &BowController::ShootArrow)
      .Operation("DisableBow", &BowController::DisableBow)
      .Operation("HandleRotation", &BowController::HandleRotation);
}

void ArrowController::Update() {
  const auto* body = GetComponent<engine::Rigidbody>();
  if (body == nullptr || body->isKinematic()) return;
  const engine::Vec3 v = body->velocity();
  // A nearly still arrow has no usable heading and keeps its rotation. The limit is on the squared
  // length, so it means a speed of 0.0001.
  if (v.SqrLength() > 1e-8f) transform().SetRotation(engine::Quat::LookRotation(v));
}

void ArrowController::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject& hit = other.gameObject();
  if (!hit.CompareTag("Enemy")) return;
  auto* victim = hit.GetComponent<ICanDie>();
  if (victim == nullptr) return;
  const auto* body = GetComponent<engine::Rigidbody>();
  const engine::Vec3 v = body != nullptr ? body->velocity().Normalized() : transform().forward();
  // The push keeps the horizontal flight direction but takes a fixed upward part: an arrow flying
  // along (0, 0, 1) pushes along (0, 0.5, 1). The result is not normalised.
  victim->Die({v.x, 0.5f, v.z}, pushForce);
}

void ArrowController::Reflect(engine::TypeBuilder<ArrowController>& t) {
  t.Field("pushForce", &ArrowController::pushForce);
}

// Copies the hand point's position and rotation every frame instead of being parented to it.
// Without an enemy or a knife point the knife stays where it is.
void KnifeController::LateUpdate() {
  if (!enemy || !enemy->knifePoint) return;
  transform().SetPosition(enemy->knifePoint->transform().position());
  transform().SetRotation(enemy->knifePoint->transform().rotation());
}

void KnifeController::Reflect(engine::TypeBuilder<KnifeController>& t) {
  t.Field("enemy", &KnifeController::enemy);
}

}  // namespace Torvex
