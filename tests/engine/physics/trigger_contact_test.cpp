// Trigger contacts: who takes part, once per beginning, again after separation or a switch-off, who
// receives them, and handlers that change the world while contacts are delivered.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace physics_test;

struct Side {
  bool trigger;
  BodyKind body;
};

struct PairCase {
  const char* name;
  Side a, b;
  int expected;  // contacts each side receives
};

TEST(TriggerContacts, BeginOnlyWithATriggerAndABodyOnEitherSide) {
  const PairCase cases[] = {
      {"static trigger, floating solid", {true, BodyKind::None}, {false, BodyKind::Floating}, 1},
      {"static trigger, kinematic solid", {true, BodyKind::None}, {false, BodyKind::Kinematic}, 1},
      {"kinematic trigger, static solid", {true, BodyKind::Kinematic}, {false, BodyKind::None}, 1},
      {"static trigger, kinematic trigger", {true, BodyKind::None}, {true, BodyKind::Kinematic}, 1},
      {"floating trigger, floating solid", {true, BodyKind::Floating}, {false, BodyKind::Floating}, 1},
      {"static trigger, static solid", {true, BodyKind::None}, {false, BodyKind::None}, 0},
      {"static trigger, static trigger", {true, BodyKind::None}, {true, BodyKind::None}, 0},
      {"two solids", {false, BodyKind::Kinematic}, {false, BodyKind::Floating}, 0},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject& a = MakeSphere(world, "A", {0, 0, 0}, 0.5f, c.a.trigger, c.a.body);
    GameObject& b = MakeSphere(world, "B", {0.3f, 0, 0}, 0.5f, c.b.trigger, c.b.body);
    auto& logA = a.AddComponent<ContactLog>();
    auto& logB = b.AddComponent<ContactLog>();
    StepFrames(world, 30);
    EXPECT_EQ(logA.count, c.expected);
    EXPECT_EQ(logB.count, c.expected);
    if (c.expected > 0) {
      EXPECT_EQ(logA.others[0], "B");
      EXPECT_EQ(logB.others[0], "A");
    }
  }
}

TEST(TriggerContacts, OneContactPerBeginningHoweverLongItLasts) {
  World world;
  // A box deep inside a trigger box touches it at many points over many steps.
  GameObject& zone = MakeBox(world, "Zone", {0, 0, 0}, {4, 4, 4}, true, BodyKind::None);
  GameObject& crate = MakeBox(world, "Crate", {0, 0, 0}, {1, 1, 1}, false, BodyKind::Floating);
  auto& zoneLog = zone.AddComponent<ContactLog>();
  auto& crateLog = crate.AddComponent<ContactLog>();
  StepFrames(world, 300);
  EXPECT_EQ(zoneLog.count, 1);
  EXPECT_EQ(crateLog.count, 1);
  EXPECT_EQ(PhysicsWorld::Of(world).overlapCount(), 1u);
}

TEST(TriggerContacts, SeparatingAndMeetingAgainBeginsAgain) {
  World world;
  GameObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 1, true, BodyKind::None);
  GameObject& probe = MakeSphere(world, "Probe", {0, 0, 0}, 0.25f, false, BodyKind::Kinematic);
  auto& log = zone.AddComponent<ContactLog>();
  StepFrames(world, 5);
  EXPECT_EQ(log.count, 1);
  probe.transform().SetPosition({5, 0, 0});
  StepFrames(world, 5);
  EXPECT_EQ(PhysicsWorld::Of(world).overlapCount(), 0u);
  probe.transform().SetPosition({0.5f, 0, 0});
  StepFrames(world, 5);
  EXPECT_EQ(log.count, 2);
}

// A trigger at rest is tested only through what moves near it: a body the physics step carries in
// and out, or a probe put right through it in one frame, begins once and leaves no overlap behind.
TEST(TriggerContacts, WhatPassesThroughATriggerAtRestBeginsOnceAndLeavesNoOverlap) {
  World world;
  GameObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 1, true, BodyKind::None);
  MakeSphere(world, "Ball", {0, 3, 0}, 0.25f, false, BodyKind::Dynamic);
  GameObject& probe = MakeSphere(world, "Probe", {-5, 0, 0}, 0.25f, false, BodyKind::Kinematic);
  auto& log = zone.AddComponent<ContactLog>();
  StepFrames(world, 120);  // the ball falls through and on below
  EXPECT_EQ(log.CountOf("Ball"), 1);
  EXPECT_EQ(PhysicsWorld::Of(world).overlapCount(), 0u);

  probe.transform().SetPosition({5, 0, 0});
  StepFrames(world, 1);
  EXPECT_EQ(log.CountOf("Probe"), 1);
  EXPECT_EQ(PhysicsWorld::Of(world).overlapCount(), 0u);
  StepFrames(world, 10);
  EXPECT_EQ(log.count, 2);
}

TEST(TriggerContacts, InactiveObjectsAndDisabledCollidersNeverBegin) {
  World world;
  GameObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 1, true, BodyKind::None);
  GameObject& hidden = MakeSphere(world, "Hidden", {0, 0, 0}, 0.5f, false, BodyKind::Kinematic);
  GameObject& switched = MakeSphere(world, "Switched", {0.2f, 0, 0}, 0.5f, false, BodyKind::Kinematic);
  hidden.SetActive(false);
  switched.GetComponent<Collider>()->SetEnabled(false);
  auto& log = zone.AddComponent<ContactLog>();
  StepFrames(world, 20);
  EXPECT_EQ(log.count, 0);

  hidden.SetActive(true);
  StepFrames(world, 1);
  EXPECT_EQ(log.CountOf("Hidden"), 1);
  switched.GetComponent<Collider>()->SetEnabled(true);
  StepFrames(world, 1);
  EXPECT_EQ(log.CountOf("Switched"), 1);

  // Switched off and on again while still overlapping: a new beginning.
  switched.GetComponent<Collider>()->SetEnabled(false);
  switched.GetComponent<Collider>()->SetEnabled(true);
  hidden.SetActive(false);
  StepFrames(world, 1);
  hidden.SetActive(true);
  StepFrames(world, 1);
  EXPECT_EQ(log.CountOf("Switched"), 2);
  EXPECT_EQ(log.CountOf("Hidden"), 2);
  // Switching the body off takes its colliders out too.
  switched.GetComponent<Rigidbody>()->SetEnabled(false);
  StepFrames(world, 1);
  switched.GetComponent<Rigidbody>()->SetEnabled(true);
  StepFrames(world, 1);
  EXPECT_EQ(log.CountOf("Switched"), 3);
}

// A round looks only at the colliders and bodies marked since the last one: what is switched off
// after being marked leaves the marks, and a collider switched on in its record's place is tested
// as it stands.
TEST(TriggerContacts, WhatIsSwitchedOffAfterMovingLeavesTheNextTestAndWhatReplacesItIsTested) {
  World world;
  GameObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 1, true, BodyKind::None);
  GameObject& mover = MakeSphere(world, "Mover", {5, 0, 0}, 0.3f, false, BodyKind::Kinematic);
  GameObject& carrier = MakeSphere(world, "Carrier", {-5, 0, 0}, 0.3f, false, BodyKind::Kinematic);
  GameObject& late = MakeSphere(world, "Late", {0.5f, 0, 0}, 0.3f, false, BodyKind::Kinematic);
  late.GetComponent<Collider>()->SetEnabled(false);
  auto& log = zone.AddComponent<ContactLog>();
  StepFrames(world, 3);
  ASSERT_EQ(log.count, 0);

  // Moved into the zone and taken over by a query (marked), then switched off before any test.
  mover.transform().SetPosition({0, 0, 0});
  carrier.transform().SetPosition({0.2f, 0, 0});
  EXPECT_EQ(OverlapSphere(world, {0, 0, 0}, 0.1f).size(), 3u);  // the zone, the mover, the carrier
  mover.GetComponent<Collider>()->SetEnabled(false);
  carrier.GetComponent<Rigidbody>()->SetEnabled(false);
  late.GetComponent<Collider>()->SetEnabled(true);  // takes the record the mover left
  StepFrames(world, 1);
  EXPECT_EQ(log.others, (std::vector<std::string>{"Late"}));
  EXPECT_EQ(PhysicsWorld::Of(world).overlapCount(), 1u);

  // Switched on again where they stand: both begin, once.
  mover.GetComponent<Collider>()->SetEnabled(true);
  carrier.GetComponent<Rigidbody>()->SetEnabled(true);
  StepFrames(world, 5);
  EXPECT_EQ(log.CountOf("Mover"), 1);
  EXPECT_EQ(log.CountOf("Carrier"), 1);
  EXPECT_EQ(log.count, 3);
}

TEST(TriggerContacts, EveryComponentOnTheColliderAndOnItsBodyObjectReceivesOne) {
  World world;
  GameObject& car = world.CreateObject("Car");
  AddBody(car, BodyKind::Floating);
  GameObject& bumper = MakeBox(world, "Bumper", {0, 0, 1}, {1, 0.5f, 0.2f}, true, BodyKind::None, &car);
  GameObject& wheel = MakeSphere(world, "Wheel", {0.5f, -0.5f, 0}, 0.2f, false, BodyKind::None, &car);
  GameObject& ball = MakeSphere(world, "Ball", {0, 0, 1.2f}, 0.3f, false, BodyKind::None);
  auto& carLog = car.AddComponent<ContactLog>();
  auto& carLog2 = car.AddComponent<ContactLog>();
  auto& bumperLog = bumper.AddComponent<ContactLog>();
  auto& wheelLog = wheel.AddComponent<ContactLog>();
  auto& ballLog = ball.AddComponent<ContactLog>();
  StepFrames(world, 10);
  EXPECT_EQ(bumperLog.others, (std::vector<std::string>{"Ball"}));
  EXPECT_EQ(carLog.others, (std::vector<std::string>{"Ball"}));
  EXPECT_EQ(carLog2.others, (std::vector<std::string>{"Ball"}));
  EXPECT_EQ(ballLog.others, (std::vector<std::string>{"Bumper"}));
  EXPECT_EQ(wheelLog.count, 0);
}

TEST(TriggerContacts, HandlersMayRemoveTheOtherObject) {
  World world;
  GameObject& enemy = MakeBox(world, "Enemy", {0, 0, 0}, {1, 2, 0.3f}, false, BodyKind::Kinematic);
  GameObject& bullet = MakeSphere(world, "Bullet", {0, 0, 0}, 0.1f, true, BodyKind::Kinematic);
  auto& enemyLog = enemy.AddComponent<ContactLog>();
  int bulletContacts = 0;
  bullet.AddComponent<ContactLog>().onEnter = [&](Collider&) { ++bulletContacts; };
  enemyLog.onEnter = [&](Collider& other) { world.Destroy(other.gameObject()); };
  StepFrames(world, 1);
  EXPECT_EQ(enemyLog.count, 1);
  EXPECT_EQ(bulletContacts, 1);  // removal waits for the end of the frame
  EXPECT_EQ(world.FindObject("Bullet"), nullptr);
  EXPECT_EQ(PhysicsWorld::Of(world).overlapCount(), 0u);
  EXPECT_EQ(PhysicsWorld::Of(world).bodyCount(), 1u);
  StepFrames(world, 10);
  EXPECT_EQ(enemyLog.count, 1);
}

TEST(TriggerContacts, AColliderSwitchedOffByAHandlerTakesPartInNoLaterContact) {
  World world;
  GameObject& first = MakeSphere(world, "First", {-0.2f, 0, 0}, 0.3f, false, BodyKind::Kinematic);
  GameObject& second = MakeSphere(world, "Second", {0.2f, 0, 0}, 0.3f, false, BodyKind::Kinematic);
  GameObject& bullet = MakeSphere(world, "Bullet", {0, 0, 0}, 0.1f, true, BodyKind::Kinematic);
  auto& firstLog = first.AddComponent<ContactLog>();
  auto& secondLog = second.AddComponent<ContactLog>();
  auto& bulletLog = bullet.AddComponent<ContactLog>();
  bool once = true;
  firstLog.onEnter = [&](Collider& other) {
    if (once) other.SetEnabled(false);
    once = false;
  };
  StepFrames(world, 1);
  EXPECT_EQ(firstLog.count, 1);
  EXPECT_EQ(bulletLog.others, (std::vector<std::string>{"First"}));  // the contact in hand completes
  EXPECT_EQ(secondLog.count, 0);
  bullet.GetComponent<Collider>()->SetEnabled(true);
  StepFrames(world, 1);
  EXPECT_EQ(secondLog.count, 1);
  EXPECT_EQ(firstLog.count, 2);
}

TEST(TriggerContacts, HandlersMayCreateObjectsThatTakePartFromTheNextTest) {
  World world;
  GameObject& barrel = MakeSphere(world, "Barrel", {0, 0, 0}, 0.5f, false, BodyKind::Kinematic);
  MakeSphere(world, "Bullet", {0, 0, 0}, 0.1f, true, BodyKind::Kinematic);
  GameObject& victim = MakeBox(world, "Victim", {2, 0, 0}, {1, 1, 1}, false, BodyKind::Kinematic);
  auto& barrelLog = barrel.AddComponent<ContactLog>();
  auto& victimLog = victim.AddComponent<ContactLog>();
  GameObject* blast = nullptr;
  barrelLog.onEnter = [&](Collider&) {
    if (blast == nullptr) blast = &MakeSphere(world, "Blast", {0, 0, 0}, 2, true, BodyKind::None);
    barrel.SetActive(false);  // and the barrel hides itself
  };
  StepFrames(world, 1);
  ASSERT_NE(blast, nullptr);
  StepFrames(world, 1);
  EXPECT_EQ(victimLog.others, (std::vector<std::string>{"Blast"}));
  EXPECT_EQ(barrelLog.count, 1);
}

// Contacts of the simulation arrive in the fixed step, after the bodies have moved; contacts of
// objects moved in Update arrive after LateUpdate.
class Stamp : public engine::Component {
 public:
  std::int64_t lateFrame = -1;

 protected:
  void LateUpdate() override { lateFrame = time().frameCount; }
};

TEST(TriggerContacts, ContactsOfTheSimulationArriveInTheFixedStepAfterBodiesMoved) {
  World world;
  MakeBox(world, "Floor", {0, -1, 0}, {10, 1, 10}, true, BodyKind::None);
  GameObject& ball = MakeSphere(world, "Ball", {0, 1, 0}, 0.25f, false, BodyKind::Dynamic);
  auto& ballLog = ball.AddComponent<ContactLog>();
  bool inFixedStep = false;
  float transformY = 0, bodyY = 1;
  ballLog.onEnter = [&](Collider&) {
    inFixedStep = world.time().inFixedStep;
    transformY = ball.transform().position().y;
    bodyY = ball.GetComponent<Rigidbody>()->position().y;
  };
  StepFrames(world, 60);
  ASSERT_EQ(ballLog.count, 1);
  EXPECT_TRUE(inFixedStep);
  EXPECT_FLOAT_EQ(transformY, bodyY);
  EXPECT_LT(bodyY, -0.25f);
}

TEST(TriggerContacts, ContactsOfObjectsMovedInTheFrameArriveAfterLateUpdate) {
  World world;
  world.SetTimeScale(0);  // no fixed step at all
  GameObject& zone = MakeSphere(world, "Zone", {5, 0, 0}, 0.5f, true, BodyKind::Kinematic);
  auto& stamp = zone.AddComponent<Stamp>();
  auto& zoneLog = zone.AddComponent<ContactLog>();
  GameObject& target = MakeSphere(world, "Target", {5, 3, 0}, 0.5f, false, BodyKind::Kinematic);
  bool afterLateUpdate = false;
  zoneLog.onEnter = [&](Collider&) {
    afterLateUpdate = stamp.lateFrame == world.time().frameCount && !world.time().inFixedStep;
  };
  StepFrames(world, 2);
  target.transform().SetPosition({5, 0.5f, 0});
  StepFrames(world, 1);
  ASSERT_EQ(zoneLog.count, 1);
  EXPECT_TRUE(afterLateUpdate);
}

// Falling bodies look for triggers where the triggers stand now, however far or little code moved
// them (and a trigger grown by a new scale covers its new size).
TEST(TriggerContacts, ABodyFallingIntoATriggerMovedByCodeMeetsItWhereItIsNow) {
  for (float move : {0.05f, 5.0f, 50.0f}) {
    SCOPED_TRACE(move);
    World world;
    GameObject& zone = MakeBox(world, "Zone", {0, 0, 0}, {1, 0.2f, 1}, true, BodyKind::None);
    StepFrames(world, 2);
    zone.transform().SetPosition({move, 0, 0});
    StepFrames(world, 1);
    GameObject& here = MakeSphere(world, "Here", {move, 2, 0}, 0.1f, false, BodyKind::Dynamic);
    GameObject& wide = MakeSphere(world, "Wide", {move + 1.5f, 2, 0}, 0.1f, false, BodyKind::Dynamic);
    if (move > 1) MakeSphere(world, "There", {0, 2, 0}, 0.1f, false, BodyKind::Dynamic);
    auto& log = zone.AddComponent<ContactLog>();
    StepFrames(world, 20);
    zone.transform().SetLocalScale({4, 1, 1});  // now reaches the wide one's path
    StepFrames(world, 40);
    EXPECT_EQ(log.CountOf("Here"), 1);
    EXPECT_EQ(log.CountOf("Wide"), 1);
    EXPECT_EQ(log.CountOf("There"), 0) << "nothing is left where the trigger was";
    EXPECT_LT(here.transform().position().y, -1) << "the ball fell through the trigger";
    EXPECT_LT(wide.transform().position().y, -1);
  }
}

}  // namespace
