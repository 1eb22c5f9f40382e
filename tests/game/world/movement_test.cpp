// Waypoint movement: the point-to-point move and its arc rule, turning, the route walk (loops, rests,
// speed after rests), the wandering walk with its exit, and stopping.
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/reflect.h"
#include "game/world/movement_settings.h"
#include "tests/game/world/world_test_support.h"

namespace {

using Torvex::Movement;
using Torvex::MovementSettings;
using Torvex::Pathing;

constexpr float kStep5 = 5.0f / 60.0f;  // one frame's walk at speed 5 and time scale 1

// Runs walks on itself, as the enemy and civilian controllers do.
class WalkOwner final : public engine::Component {
 public:
  MovementSettings settings;
  engine::SequenceHandle walk;
  void Route(Movement& movement) { walk = StartSequence(movement.MovementSeuquence(settings)); }
  void Wander(Movement& movement) { walk = StartSequence(movement.MovementRandom(settings)); }
  bool Walking() const { return IsRunning(walk); }
};

class MovementTest : public world_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::random::Seed(1);
    walker = &world->CreateObject("Walker");
    pathing = &walker->AddComponent<Pathing>();
    movement = &walker->AddComponent<Movement>();
    owner = &walker->AddComponent<WalkOwner>();
    Frames(1);  // a frame has passed: the frame time the first step uses is set
  }

  engine::Vec3 Position() const { return walker->transform().position(); }
  engine::GameObject& Point(engine::Vec3 p) {
    engine::GameObject& marker = Marker("Point", p);
    owner->settings.sequencePoints.emplace_back(&marker);
    return marker;
  }
  // Frames until the walker stops moving (or `max` frames); returns the count.
  int FramesWhileMoving(int max = 5000) {
    int n = 0;
    while (movement->moving() && n < max) {
      Frames(1);
      ++n;
    }
    return n;
  }

  engine::GameObject* walker = nullptr;
  Pathing* pathing = nullptr;
  Movement* movement = nullptr;
  WalkOwner* owner = nullptr;
};

TEST_F(MovementTest, TheSettingsStartWithTheirDocumentedDefaults) {
  const MovementSettings s;
  EXPECT_EQ(s.moveSpeed, engine::Vec2(1, 5));
  EXPECT_EQ(s.turnSpeed, engine::Vec2(0, 0));
  EXPECT_EQ(s.pathingMode, MovementSettings::PathingType::sequencePoints);
  EXPECT_TRUE(s.sequencePoints.empty());
  EXPECT_FALSE(s.restAtPoints);
  EXPECT_EQ(s.restTime, engine::Vec2(0, 0));
  EXPECT_FALSE(s.changeSpeedAfterRest);
  EXPECT_EQ(s.randomSpeedAfterRest, engine::Vec2(1, 3));
  EXPECT_TRUE(s.loopSequence);
  EXPECT_FALSE(s.canLeaveScreen);
  EXPECT_EQ(s.leaveScreenType, MovementSettings::LeaveScreenType::byTime);
  EXPECT_EQ(s.timeUntilLeave, 0);
  EXPECT_EQ(s.pointsUntilLeave, 0);
  EXPECT_EQ(static_cast<int>(MovementSettings::PathingType::randomPointsWithinArea), 1);
  EXPECT_EQ(static_cast<int>(MovementSettings::LeaveScreenType::byPointsReached), 1);
}

TEST_F(MovementTest, AStraightMoveEndsOnceTheStraightLineLengthIsCovered) {
  const engine::SequenceHandle move = movement->StartSequence(pathing->MoveToPoint({0, 0, 10}, 5, 0));
  EXPECT_TRUE(movement->moving());  // the first step runs at once
  EXPECT_NEAR(Position().z, kStep5, 1e-5f);
  const int frames = FramesWhileMoving();
  EXPECT_EQ(frames, 120);  // 10 − 0.01 units at 5/60 a frame
  EXPECT_FALSE(movement->IsRunning(move));
  EXPECT_NEAR(Position().z, 10, 1e-3f);
  EXPECT_FLOAT_EQ(Position().y, 0);
}

TEST_F(MovementTest, ACharacterThatMustTurnWalksAnArcOfTheStraightLengthAndStops) {
  // Facing +z, the point lies 5 units to the right.
  struct Case {
    float turn;
  };
  for (const Case c : {Case{0}, Case{0.5f}, Case{1}}) {
    walker->transform().SetPosition({0, 0, 0});
    walker->transform().SetRotation(engine::Quat::Identity());
    const engine::Vec3 point{5, 0, 0};
    (void)movement->StartSequence(pathing->MoveToPoint(point, 5, c.turn));
    FramesWhileMoving();
    EXPECT_NEAR(engine::Distance(Position(), {0, 0, 0}), 5, kStep5) << "turn " << c.turn;
    EXPECT_GT(engine::Distance(Position(), point), 0.5f) << "turn " << c.turn;
    EXPECT_FLOAT_EQ(Position().y, 0);
  }
  // Turning at once, it walks straight to the point.
  walker->transform().SetPosition({0, 0, 0});
  walker->transform().SetRotation(engine::Quat::Identity());
  (void)movement->StartSequence(pathing->MoveToPoint({5, 0, 0}, 5, 1000));
  FramesWhileMoving();
  EXPECT_LT(engine::Distance(Position(), {5, 0, 0}), kStep5);
  // Without turning at all it walks straight on along its facing.
  walker->transform().SetPosition({0, 0, 0});
  walker->transform().SetRotation(engine::Quat::Identity());
  (void)movement->StartSequence(pathing->MoveToPoint({5, 0, 0}, 5, 0));
  FramesWhileMoving();
  EXPECT_NEAR(Position().x, 0, 1e-5f);
  EXPECT_NEAR(Position().z, 5, kStep5);
}

TEST_F(MovementTest, TurningMovesByTheFractionOfTheFrameAndLandsOnTheTargetAtOneOrMore) {
  // Frame time 1/60: turn speed 30 is half the turn, 60 the whole of it, 600 no more than that.
  struct Case {
    float turnSpeed;
    float degreesLeft;
  };
  for (const Case c : {Case{30, 45}, Case{60, 0}, Case{600, 0}}) {
    walker->transform().SetRotation(engine::Quat::Identity());
    pathing->TurnTowardsDestination({1, 0, 0}, c.turnSpeed);
    const engine::Vec3 f = walker->transform().forward();
    EXPECT_NEAR(engine::Angle(f, {1, 0, 0}), c.degreesLeft, 0.01f) << c.turnSpeed;
    EXPECT_NEAR(f.y, 0, 1e-5f);
  }
  // No direction (the point straight above): no turn.
  walker->transform().SetRotation(engine::Quat::Identity());
  pathing->TurnTowardsDestination({0, 0, 0}, 60);
  EXPECT_EQ(walker->transform().rotation(), engine::Quat::Identity());
}

TEST_F(MovementTest, ALoopingRouteWalksLapAfterLapAtOneSpeed) {
  owner->settings.moveSpeed = {1, 5};
  owner->settings.turnSpeed = {1000, 1000};  // faces each point at once
  engine::GameObject& a = Point({0, 0, 5});
  engine::GameObject& b = Point({5, 0, 5});
  owner->Route(*movement);

  // One speed drawn from 1 to 5 for the whole walk: the first step shows it.
  const float speed = engine::Distance(Position(), {0, 0, 0}) * 60;
  EXPECT_GE(speed, 1 - 1e-3f);
  EXPECT_LE(speed, 5 + 1e-3f);
  const int legFrames = static_cast<int>(std::ceil((5 - 0.01f) / (speed / 60)));

  std::vector<engine::Vec3> ends;
  for (int lap = 0; lap < 3; ++lap) {
    for (int leg = 0; leg < 2; ++leg) {
      Frames(legFrames - 1);
      ends.push_back(Position());
      EXPECT_TRUE(owner->Walking());
      Frames(1);
    }
  }
  for (std::size_t i = 0; i < ends.size(); ++i) {
    const engine::Vec3 expected = (i % 2 == 0 ? a : b).transform().position();
    EXPECT_LT(engine::Distance(ends[i], expected), speed / 60 * 3) << "leg " << i;
  }
  EXPECT_TRUE(movement->moving());
}

TEST_F(MovementTest, ARouteThatDoesNotLoopEndsAtItsLastPoint) {
  owner->settings.moveSpeed = {5, 5};
  owner->settings.turnSpeed = {1000, 1000};
  owner->settings.loopSequence = false;
  Point({0, 0, 5});
  engine::GameObject& last = Point({5, 0, 5});
  owner->Route(*movement);
  Frames(200);
  EXPECT_FALSE(owner->Walking());
  EXPECT_FALSE(movement->moving());
  EXPECT_LT(engine::Distance(Position(), last.transform().position()), kStep5);
}

TEST_F(MovementTest, AFirstPointWhereTheCharacterStandsIsPassedInTheSameFrame) {
  owner->settings.moveSpeed = {5, 5};
  owner->settings.turnSpeed = {1000, 1000};
  Point({0, 0, 0});
  Point({0, 0, 5});
  owner->Route(*movement);
  // The move to the first point ends at once and the next one takes its first step.
  EXPECT_TRUE(movement->moving());
  EXPECT_NEAR(Position().z, kStep5, 1e-5f);
}

TEST_F(MovementTest, RestsLastTheirScaledTimeStandingAndANewSpeedFollows) {
  world->SetTimeScale(0.12f);
  Frames(1);
  owner->settings.moveSpeed = {5, 5};
  owner->settings.turnSpeed = {1000, 1000};
  owner->settings.restAtPoints = true;
  owner->settings.restTime = {1, 1};
  owner->settings.changeSpeedAfterRest = true;
  owner->settings.randomSpeedAfterRest = {2, 2};
  Point({0, 0, 5});
  Point({5, 0, 5});
  owner->Route(*movement);

  // 5 units at 5 units per scaled second: 1 scaled second, 8.3 real seconds at 0.12.
  const int walked = FramesWhileMoving();
  EXPECT_NEAR(walked, 500, 2);
  const engine::Vec3 restingAt = Position();
  EXPECT_NEAR(restingAt.z, 5, 0.01f);

  // The rest: 1 scaled second = 8.3 real seconds at 0.12, standing and not "moving".
  int rested = 0;
  while (!movement->moving() && rested < 2000) {
    EXPECT_EQ(Position(), restingAt);
    Frames(1);
    ++rested;
  }
  EXPECT_NEAR(rested, 500, 2);

  // After the rest the new speed: 2 units per scaled second.
  const engine::Vec3 before = Position();
  Frames(1);
  EXPECT_NEAR(engine::Distance(Position(), before), 2 * 0.12f / 60, 1e-5f);
}

TEST_F(MovementTest, StoppingDuringARestEndsTheWalk) {
  owner->settings.moveSpeed = {5, 5};
  owner->settings.turnSpeed = {1000, 1000};
  owner->settings.restAtPoints = true;
  owner->settings.restTime = {1, 1};
  Point({0, 0, 5});
  Point({5, 0, 5});
  owner->Route(*movement);
  FramesWhileMoving();
  Frames(10);  // resting
  const engine::Vec3 at = Position();
  movement->StopMovement();
  EXPECT_FALSE(movement->moving());
  Frames(120);  // well past the rest
  EXPECT_EQ(Position(), at);
  EXPECT_FALSE(movement->moving());
  EXPECT_FALSE(owner->Walking());
}

TEST_F(MovementTest, StoppingDuringAMoveFreezesTheCharacterAtOnce) {
  owner->settings.moveSpeed = {5, 5};
  Point({0, 0, 10});
  owner->Route(*movement);
  Frames(30);
  const engine::Vec3 at = Position();
  movement->StopMovement();
  EXPECT_FALSE(movement->moving());
  Frames(60);
  EXPECT_EQ(Position(), at);
  EXPECT_FALSE(owner->Walking());
  // A new walk after the stop walks again.
  owner->Route(*movement);
  Frames(10);
  EXPECT_GT(Position().z, at.z);
}

TEST_F(MovementTest, AnEmptyLoopingRouteIdlesFrameByFrameUntilTheLoopIsSwitchedOff) {
  owner->Route(*movement);
  Frames(30);
  EXPECT_TRUE(owner->Walking());
  EXPECT_EQ(Position(), engine::Vec3(0, 0, 0));
  owner->settings.loopSequence = false;
  Frames(2);
  EXPECT_FALSE(owner->Walking());
  EXPECT_FALSE(movement->moving());
}

class WanderTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    owner->settings.moveSpeed = {10, 10};
    owner->settings.turnSpeed = {1000, 1000};
    owner->settings.pathingMode = MovementSettings::PathingType::randomPointsWithinArea;
    // The corners stand 2 units up: the points are taken at height 0 all the same.
    owner->settings.topLeftCorner = &Marker("TopLeft", {-5, 2, 5});
    owner->settings.botRightCorner = &Marker("BotRight", {5, 2, -5});
    engine::GameObject& exits = Marker("Exits", {0, 0, 0});
    world->CreateObject("ExitLeft", &exits).transform().SetPosition({-20, 0, 0});
    world->CreateObject("ExitRight", &exits).transform().SetPosition({20, 0, 0});
    owner->settings.leaveScreenPointParent = &exits;
  }

  // Where the walker stood each time a move ended, until the walk ends.
  std::vector<engine::Vec3> Stops(int maxFrames) {
    std::vector<engine::Vec3> stops;
    bool was = movement->moving();
    for (int i = 0; i < maxFrames && owner->Walking(); ++i) {
      Frames(1);
      if (was && !movement->moving()) stops.push_back(Position());
      was = movement->moving();
    }
    return stops;
  }
};

TEST_F(WanderTest, AfterThreePointsInTheAreaTheCharacterLeavesThroughAnExitAndStops) {
  owner->settings.canLeaveScreen = true;
  owner->settings.leaveScreenType = MovementSettings::LeaveScreenType::byPointsReached;
  owner->settings.pointsUntilLeave = 3;
  owner->Wander(*movement);
  const std::vector<engine::Vec3> stops = Stops(3000);
  ASSERT_EQ(stops.size(), 4u);
  const float slack = 10.0f / 60;
  for (int i = 0; i < 3; ++i) {
    EXPECT_LE(std::abs(stops[i].x), 5 + slack) << i;
    EXPECT_LE(std::abs(stops[i].z), 5 + slack) << i;
    EXPECT_FLOAT_EQ(stops[i].y, 0);
  }
  EXPECT_NEAR(std::abs(stops[3].x), 20, slack);
  EXPECT_NEAR(stops[3].z, 0, slack);
  EXPECT_FALSE(owner->Walking());
  EXPECT_FALSE(movement->moving());
}

TEST_F(WanderTest, ByTimeWithoutLeavingTheTimerRunsAndTheCharacterNeverLeaves) {
  owner->settings.canLeaveScreen = false;
  owner->settings.leaveScreenType = MovementSettings::LeaveScreenType::byTime;
  owner->settings.timeUntilLeave = 0;
  owner->Wander(*movement);
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    ASSERT_LE(std::abs(Position().x), 5.2f);
    ASSERT_LE(std::abs(Position().z), 5.2f);
  }
  EXPECT_TRUE(owner->Walking());
  EXPECT_NEAR(movement->timeElasped(), 10, 0.05f);
  // Stopping the character stops its timer too.
  movement->StopMovement();
  const float elapsed = movement->timeElasped();
  Frames(30);
  EXPECT_FLOAT_EQ(movement->timeElasped(), elapsed);
  EXPECT_FALSE(owner->Walking());
}

TEST_F(WanderTest, WithoutItsAreaTheCharacterStandsStill) {
  owner->settings.topLeftCorner = nullptr;
  owner->Wander(*movement);
  Frames(30);
  EXPECT_FALSE(owner->Walking());
  EXPECT_EQ(Position(), engine::Vec3(0, 0, 0));
}

TEST_F(MovementTest, AWalkerLaidOutWithoutPathingGetsOne) {
  engine::GameObject& bare = world->CreateObject("Bare");
  auto& m = bare.AddComponent<Movement>();
  EXPECT_NE(bare.GetComponent<Pathing>(), nullptr);
  EXPECT_FALSE(m.moving());
}

}  // namespace
