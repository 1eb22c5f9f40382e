#include "game/world/movement.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Torvex {

void Movement::Awake() {
  pathing = GetComponent<Pathing>();
  // A walker needs its point-to-point mover; a character laid out without one gets it here.
  if (!pathing) pathing = &gameObject().AddComponent<Pathing>();
}

bool Movement::moving() const { return pathing && pathing->moving; }

void Movement::SetMoving(bool value) {
  if (pathing) pathing->moving = value;
}

// After every wait a walk ends if its Movement is gone (tested first: `this` is not to be touched
// then) or StopMovement ran meanwhile.
engine::Sequence Movement::MovementSeuquence(const MovementSettings& settings) {
  engine::Ref<Movement> self(this);
  const std::uint64_t generation = stopGeneration_;
  float speed = RandomInRange(settings.moveSpeed);
  const float turn = RandomInRange(settings.turnSpeed);

  for (bool firstLap = true; firstLap || settings.loopSequence; firstLap = false) {
    // By index: the list is read afresh at each step.
    for (std::size_t i = 0; i < settings.sequencePoints.size(); ++i) {
      engine::GameObject* marker = settings.sequencePoints[i].Get();
      if (marker == nullptr || !pathing) continue;
      pathingCo = ++movesStarted_;
      co_await pathing->MoveToPoint(marker->transform().position(), speed, turn);
      if (!self || Stopped(generation)) co_return;
      pathingCo = 0;
      if (settings.restAtPoints) {
        co_await engine::WaitSeconds{RandomInRange(settings.restTime)};
        if (!self || Stopped(generation)) co_return;
        if (settings.changeSpeedAfterRest) speed = RandomInRange(settings.randomSpeedAfterRest);
      }
    }
    // The first lap runs straight into the second; every later lap ends with a frame's wait.
    if (!firstLap) {
      co_await engine::WaitFrame{};
      if (!self || Stopped(generation)) co_return;
    }
  }
  SetMoving(false);
}

engine::Sequence Movement::MovementRandom(const MovementSettings& settings) {
  engine::Ref<Movement> self(this);
  const std::uint64_t generation = stopGeneration_;
  float speed = RandomInRange(settings.moveSpeed);
  const float turn = RandomInRange(settings.turnSpeed);
  int pointsReached = 0;
  if (settings.leaveScreenType == MovementSettings::LeaveScreenType::byTime)
    timer_ = StartSequence(LeaveTimer());

  for (;;) {
    const bool timeToLeave =
        (settings.leaveScreenType == MovementSettings::LeaveScreenType::byTime &&
         timeElasped_ >= settings.timeUntilLeave) ||
        (settings.leaveScreenType == MovementSettings::LeaveScreenType::byPointsReached &&
         pointsReached >= settings.pointsUntilLeave);
    if (settings.canLeaveScreen && timeToLeave) {
      engine::GameObject* exits = settings.leaveScreenPointParent.Get();
      if (exits != nullptr && exits->childCount() > 0 && pathing) {
        const int index = engine::random::Range(0, static_cast<int>(exits->childCount()));
        pathingCo = ++movesStarted_;
        co_await pathing->MoveToPoint(exits->Child(static_cast<std::size_t>(index))->transform().position(),
                                      speed, turn);
        if (!self || Stopped(generation)) co_return;
        pathingCo = 0;
      } else {
        engine::log::Warning(
            std::string("'").append(gameObject().Path()).append("' has no exit point to leave through"));
      }
      StopSequence(timer_);
      co_return;
    }

    engine::GameObject* topLeft = settings.topLeftCorner.Get();
    engine::GameObject* botRight = settings.botRightCorner.Get();
    if (topLeft == nullptr || botRight == nullptr || !pathing) {
      // Without its rectangle the character cannot wander: it stands where it is.
      engine::log::Warning(std::string("'").append(gameObject().Path()).append("' has no area to wander in"));
      StopSequence(timer_);
      SetMoving(false);
      co_return;
    }
    const engine::Vec3 a = topLeft->transform().position();
    const engine::Vec3 b = botRight->transform().position();
    const engine::Vec3 point{engine::random::Range(a.x, b.x), 0, engine::random::Range(a.z, b.z)};
    pathingCo = ++movesStarted_;
    co_await pathing->MoveToPoint(point, speed, turn);
    if (!self || Stopped(generation)) co_return;
    pathingCo = 0;
    ++pointsReached;

    if (settings.restAtPoints) {
      co_await engine::WaitSeconds{RandomInRange(settings.restTime)};
      if (!self || Stopped(generation)) co_return;
      if (settings.changeSpeedAfterRest) speed = RandomInRange(settings.randomSpeedAfterRest);
    } else {
      co_await engine::WaitFrame{};
      if (!self || Stopped(generation)) co_return;
    }
  }
}

engine::Sequence Movement::LeaveTimer() {
  for (;;) {
    timeElasped_ += time().deltaTime;
    co_await engine::WaitFrame{};
  }
}

void Movement::StopMovement() {
  if (pathing) pathing->StopAllSequences();
  // The move now running lives inside a walk that another component may own: it is ended, and the
  // walk with it, by raising the generations they test after every wait.
  if (pathing) pathing->CancelMoves();
  pathingCo = 0;
  StopAllSequences();  // the wandering timer and anything else started here
  ++stopGeneration_;
  if (pathing) pathing->StopAllSequences();
  SetMoving(false);
}

void Movement::Reflect(engine::TypeBuilder<Movement>& t) {
  t.State("pathing", &Movement::pathing)
      .State("timeElasped", &Movement::timeElasped_)
      .State("pathingCo", &Movement::pathingCo)
      .Property("moving", [](const Movement& m) { return m.moving(); })
      .Operation("StopMovement", &Movement::StopMovement);
}

}  // namespace Torvex
