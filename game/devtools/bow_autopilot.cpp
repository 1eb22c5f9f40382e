/*
 * Plays a bow level through pointer input: press to draw, drag to aim, lift to shoot. Drive runs
 * one step per call, picking the nearest living enemy afresh, solving the arc to it and turning
 * the angle error into a finger move. The held flag, finger position and settled count carry the
 * shot from one call to the next, so a shot takes many calls.
 */
#include "game/devtools/bow_autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/shooter/bow_controller.h"
#include "game/world/enemy_controller.h"

namespace Torvex {
namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
// How close the bow must point before the shot, degrees, and for how many frames.
constexpr float kAimTolerance = 0.3f;
constexpr int kSettleFrames = 3;

// Reads a component's field by name through reflection; true becomes 1, and whatever is neither a
// number nor true becomes 0.
float StateOf(const engine::Component& component, const char* field) {
  const nlohmann::json value = engine::InspectComponent(component, field);
  return value.is_number() ? value.get<float>() : value.is_boolean() && value.get<bool>() ? 1.0f : 0.0f;
}

const EnemyController* NearestLiving(engine::World& world, engine::Vec3 from) {
  const EnemyController* best = nullptr;
  float bestDistance = 1e30f;
  for (const EnemyController* enemy : world.FindAll<EnemyController>()) {
    if (enemy->IsDead() || !enemy->gameObject().activeInHierarchy()) continue;
    const float d = (enemy->transform().position() - from).SqrLength();
    if (d < bestDistance) {
      bestDistance = d;
      best = enemy;
    }
  }
  return best;
}

}  // namespace

// Solves the drag-free arc for its launch angle, taking the smaller root, which is the flatter
// shot. Speed 20, distance 20, height 0 and g 10 give a root term of 120000 and a tangent of about
// 0.268, so 15 degrees. A negative root term means the point is out of reach at this speed, and 45
// is returned.
float BowAutopilot::LaunchElevation(float speed, float distance, float height, float g) {
  if (distance <= 0 || speed <= 0) return 0;
  if (g <= 0) return std::atan2(height, distance) * kDegrees;
  const float v2 = speed * speed;
  const float root = v2 * v2 - g * (g * distance * distance + 2 * height * v2);
  if (root < 0) return 45;
  return std::atan((v2 - std::sqrt(root)) / (g * distance)) * kDegrees;
}

bool BowAutopilot::Drive(engine::World& world, engine::Input& input, BowController& bow) {
  const engine::Vec3 muzzle =
      bow.arrowPoint ? bow.arrowPoint->transform().position() : bow.transform().position();
  const EnemyController* target = NearestLiving(world, muzzle);
  if (target == nullptr) {
    if (held_) input.FeedPointerUp(finger_);
    held_ = false;
    return false;
  }
  const bool hasArrow = StateOf(bow, "hasArrow") != 0;
  if (!held_) {
    if (!hasArrow) return true;
    finger_ = {540, 960};
    input.FeedPointerDown(finger_);
    held_ = true;
    settledFrames_ = 0;
    return true;
  }

  // Aim at the middle of the body, on the arc a full draw gives.
  const engine::Vec3 aim = target->bodyPoint ? target->bodyPoint->transform().position()
                                             : target->transform().position() + engine::Vec3{0, 1, 0};
  const engine::Vec3 d = aim - muzzle;
  const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
  // The mass divides the arrow force to give launch speed, so it is kept above zero; it stays 1
  // when no arrow with a rigidbody is found.
  float mass = 1;
  if (const engine::GameObject* arrow =
          world.Find<ArrowController>() ? &world.Find<ArrowController>()->gameObject() : nullptr) {
    if (const auto* body = arrow->GetComponent<engine::Rigidbody>()) mass = std::max(body->mass(), 1e-3f);
  }
  const float g = -engine::PhysicsWorld::Of(world).gravity().y;
  const float wantLook = std::atan2(d.x, d.z) * kDegrees;
  // Positive tilt points down, hence the negation: elevation 15 with a start angle of 5 asks for a
  // tilt of -20.
  const float wantTilt = -LaunchElevation(bow.arrowForce / mass, horizontal, d.y, g) - bow.startXAngle;

  const float look = StateOf(bow, "lookAngle"), tilt = StateOf(bow, "tiltAngle");
  const float gainX = bow.yRotateSpeed * bow.touchScreenSpeedMult;
  const float gainY = bow.xRotateSpeed * bow.touchScreenSpeedMult;
  const engine::Vec2 move{gainX != 0 ? (wantLook - look) / gainX : 0,
                          gainY != 0 ? -(wantTilt - tilt) / gainY : 0};
  if (std::abs(wantLook - look) > kAimTolerance || std::abs(wantTilt - tilt) > kAimTolerance) {
    finger_ = finger_ + move;
    input.FeedPointerMove(finger_);
    settledFrames_ = 0;
    return true;
  }
  // Any correction restarts the count, so the aim must hold for three calls in a row. The full
  // draw matters too, because the arc was solved for the whole arrow force.
  if (++settledFrames_ >= kSettleFrames && bow.DrawRatio() >= 0.999f) {
    input.FeedPointerUp(finger_);
    held_ = false;
  }
  return true;
}

}  // namespace Torvex
