#include "game/world/pathing.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Torvex {

namespace {
// Below this the end test counts the point as reached.
constexpr float kArrivalSlack = 0.01f;
}  // namespace

engine::Sequence Pathing::MoveToPoint(engine::Vec3 point, float moveSpeed, float turnSpeed) {
  // The move may run inside another component's walk: it ends if this component goes first.
  engine::Ref<Pathing> self(this);
  const unsigned generation = cancelGeneration_;
  engine::Transform& body = transform();
  const engine::Vec3 startingPos = body.position();
  const float requiredDistance = engine::Distance(startingPos, point);

  while (engine::Distance(body.position(), startingPos) < requiredDistance - kArrivalSlack) {
    moving = true;
    const engine::Vec3 d = (point - body.position()).Normalized();
    const engine::Vec3 flat{d.x, 0, d.z};
    lastDirection = flat;
    TurnTowardsDestination(flat, turnSpeed);
    const engine::Vec3 f = body.forward();
    body.SetPosition(body.position() + engine::Vec3{f.x, 0, f.z} * (moveSpeed * time().deltaTime));
    co_await engine::WaitFrame{};
    if (!self || generation != cancelGeneration_) co_return;
  }
  moving = false;
}

void Pathing::TurnTowardsDestination(engine::Vec3 dir, float turnSpeed) {
  // Straight above or below the point there is no direction to turn to.
  if (dir.SqrLength() < engine::kEpsilon) return;
  engine::Transform& body = transform();
  const engine::Quat goal = engine::Quat::LookRotation(dir, engine::Vec3::Up());
  const float fraction = turnSpeed * time().deltaTime;
  body.SetRotation(fraction >= 1 ? goal : engine::Slerp(body.rotation(), goal, fraction));
}

void Pathing::CancelMoves() { ++cancelGeneration_; }

void Pathing::Reflect(engine::TypeBuilder<Pathing>& t) {
  t.Field("moving", &Pathing::moving).State("lastDirection", &Pathing::lastDirection);
}

}  // namespace Torvex
