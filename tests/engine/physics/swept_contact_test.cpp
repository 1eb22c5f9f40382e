// No missed contacts: colliders moved by their transforms are tested along the path they swept, at
// every frame rate and time scale, also in frames without a fixed step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace physics_test;

struct FlightCase {
  float fps;
  float timeScale;
  float speed;      // units per real second
  float sideways;   // the bullet's path passes this far from the enemy's middle
  BodyKind bullet;  // the bullet's body
  BodyKind enemy;   // the enemy's body
  int expected;     // contacts each side receives
};

std::string Describe(const FlightCase& c) {
  return std::to_string(int(c.fps)) + " fps, time scale " + std::to_string(c.timeScale) + ", speed " +
         std::to_string(int(c.speed)) + ", sideways " + std::to_string(c.sideways) + ", bodies " +
         std::to_string(int(c.bullet)) + "/" + std::to_string(int(c.enemy));
}

// A 0.1-radius bullet flies through a 0.3-unit-thick enemy standing 10 units ahead.
TEST(SweptContacts, TheBulletHitsAThinEnemyExactlyOnceAtAnyFrameRateAndTimeScale) {
  std::vector<FlightCase> cases;
  for (float fps : {30.0f, 60.0f, 300.0f}) {
    for (float timeScale : {0.12f, 1.0f}) {
      for (float speed : {6.0f, 60.0f, 600.0f}) {
        cases.push_back({fps, timeScale, speed, 0, BodyKind::Kinematic, BodyKind::Kinematic, 1});
      }
      // The bodies that carry the contact rule: either side may be the one with a body.
      cases.push_back({fps, timeScale, 60, 0, BodyKind::None, BodyKind::Floating, 1});
      cases.push_back({fps, timeScale, 60, 0, BodyKind::Kinematic, BodyKind::None, 1});
      cases.push_back({fps, timeScale, 60, 0, BodyKind::None, BodyKind::None, 0});
      // Grazing past the enemy's edge (0.5 + 0.1 reach): a hit just inside, none just outside.
      cases.push_back({fps, timeScale, 60, 0.59f, BodyKind::Kinematic, BodyKind::Kinematic, 1});
      cases.push_back({fps, timeScale, 60, 0.61f, BodyKind::Kinematic, BodyKind::Kinematic, 0});
    }
  }
  for (const FlightCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    World world;
    world.SetTimeScale(c.timeScale);
    GameObject& enemy = MakeBox(world, "Enemy", {0, 0, 10}, {1, 2, 0.3f}, false, c.enemy);
    GameObject& bullet = MakeSphere(world, "Bullet", {c.sideways, 0, 0}, 0.1f, true, c.bullet);
    bullet.AddComponent<RealTimeFlyer>().speed = c.speed;
    auto& enemyLog = enemy.AddComponent<ContactLog>();
    auto& bulletLog = bullet.AddComponent<ContactLog>();
    const int frames = static_cast<int>(std::ceil(20 / (c.speed / c.fps))) + 2;
    StepFrames(world, frames, 1.0 / c.fps);
    ASSERT_GT(bullet.transform().position().z, 19.0f);
    EXPECT_EQ(enemyLog.count, c.expected);
    EXPECT_EQ(bulletLog.count, c.expected);
  }
}

// Moves its object by a fixed step every frame, at real-time speed.
class Walker : public engine::Component {
 public:
  Vec3 velocity{};

 protected:
  void Update() override {
    const float scale = world().timeScale();
    transform().SetPosition(transform().position() + velocity * (scale > 0 ? time().deltaTime / scale : 0));
  }
};

TEST(SweptContacts, TwoFastMoversMeetingHeadOnHitOnce) {
  for (float fps : {30.0f, 300.0f}) {
    SCOPED_TRACE(fps);
    World world;
    world.SetTimeScale(0.12f);
    // The enemy's slow shot against the player's bullet: both small, both moved by transforms.
    GameObject& bullet = MakeSphere(world, "Bullet", {0, 0, 0}, 0.1f, true, BodyKind::Kinematic);
    bullet.AddComponent<RealTimeFlyer>().speed = 90;
    GameObject& shot = MakeSphere(world, "Shot", {0, 0, 30}, 0.15f, true, BodyKind::Kinematic);
    shot.AddComponent<Walker>().velocity = {0, 0, -30};
    auto& shotLog = shot.AddComponent<ContactLog>();
    StepFrames(world, static_cast<int>(fps), 1.0 / fps);
    EXPECT_EQ(shotLog.count, 1);
  }
}

TEST(SweptContacts, AWalkerCrossingAStaticTriggerBetweenStepsIsSeen) {
  World world;
  world.SetTimeScale(0.12f);
  // A tripwire a hair thick; the walker steps over it in one frame, between fixed steps.
  GameObject& wire = MakeBox(world, "Wire", {0, 0, 0}, {4, 0.2f, 0.01f}, true, BodyKind::None);
  GameObject& walker = MakeCapsule(world, "Walker", {0, 0, -1}, 0.3f, 1.8f, 1, false, BodyKind::Kinematic);
  auto& wireLog = wire.AddComponent<ContactLog>();
  StepFrames(world, 3, 1.0 / 30);
  walker.transform().SetPosition({0, 0, 1});
  StepFrames(world, 1, 1.0 / 30);
  EXPECT_EQ(wireLog.others, (std::vector<std::string>{"Walker"}));
}

// The replay player poses recorded objects by their transforms, their bodies driven kinematically:
// their colliders still meet triggers, along the whole path of each pose change.
TEST(SweptContacts, ABodyDrivenByItsTransformStillMeetsTriggers) {
  World world;
  world.SetTimeScale(0);  // frames without any fixed step
  GameObject& window = MakeBox(world, "Window", {0, 1, 0}, {2, 2, 0.02f}, true, BodyKind::None);
  GameObject& limb = MakeSphere(world, "Limb", {0, 1, -3}, 0.1f, false, BodyKind::Dynamic);
  limb.GetComponent<Rigidbody>()->SetDrivenByTransform(true);
  auto& windowLog = window.AddComponent<ContactLog>();
  for (float z : {-3.0f, -1.0f, 1.0f, 3.0f}) {
    limb.transform().SetPosition({0, 1, z});
    world.Step(1.0 / 60);
  }
  EXPECT_EQ(windowLog.others, (std::vector<std::string>{"Limb"}));
}

// A jump (the replay going back to its first pose) crosses the level without touching what lies on
// the way, and what the jumped collider overlaps where it lands counts as a contact begun there, as
// for a collider switched on there; an overlap it had before the jump is forgotten.
TEST(SweptContacts, AJumpTouchesNothingOnTheWayAndBeginsWhatItLandsIn) {
  // The body that carries the contact on either side: the jumped collider is then on a body or static.
  for (const auto& [body, boxes] :
       {std::pair{BodyKind::Kinematic, BodyKind::None}, std::pair{BodyKind::None, BodyKind::Kinematic}}) {
    SCOPED_TRACE(int(body));
    World world;
    GameObject& start = MakeBox(world, "Start", {0, 0, 0}, {1, 1, 1}, false, boxes);
    GameObject& between = MakeBox(world, "Between", {0, 0, 10}, {1, 2, 0.3f}, false, boxes);
    GameObject& landing = MakeBox(world, "Landing", {0, 0, 20}, {1, 1, 1}, false, boxes);
    GameObject& bullet = MakeSphere(world, "Bullet", {0, 0, 0}, 0.1f, true, body);
    auto& log = bullet.AddComponent<ContactLog>();
    StepFrames(world, 2, 1.0 / 60);
    ASSERT_EQ(log.CountOf("Start"), 1) << "it stands in the first box";

    bullet.transform().SetPosition({0, 0, 20});
    PhysicsWorld::Of(world).Jump({&bullet});
    StepFrames(world, 2, 1.0 / 60);
    EXPECT_EQ(log.CountOf("Between"), 0) << "nothing on the way";
    EXPECT_EQ(log.CountOf("Landing"), 1) << "begun where it landed";

    // Back into the first box: the overlap it had there was forgotten, so it begins again.
    bullet.transform().SetPosition({0, 0, 0});
    PhysicsWorld::Of(world).Jump({&bullet});
    StepFrames(world, 2, 1.0 / 60);
    EXPECT_EQ(log.CountOf("Between"), 0);
    EXPECT_EQ(log.CountOf("Start"), 2);
    (void)start;
    (void)between;
    (void)landing;
  }
}

// A jump names the roots of what jumps: every body and collider below them jumps (a limb's body, a
// collider on a child of it, a static collider under a root without a body), and what is not below
// them keeps its overlaps: a collider that stood where it stood begins nothing again.
TEST(SweptContacts, AJumpMovesWhatIsBelowItsRootsAndLeavesTheRestStanding) {
  World world;
  GameObject& zone = MakeBox(world, "Zone", {0, 0, 0}, {2, 2, 2}, true, BodyKind::None);
  MakeBox(world, "Between", {0, 0, 15}, {4, 4, 0.3f}, true, BodyKind::None);
  MakeSphere(world, "Bystander", {0.5f, 0, 0}, 0.1f, false, BodyKind::Kinematic);
  GameObject& figure = world.CreateObject("Figure");
  figure.transform().SetPosition({0, 0, 30});
  GameObject& limb = MakeSphere(world, "Limb", {0, 0.5f, 30}, 0.1f, false, BodyKind::Kinematic, &figure);
  MakeSphere(world, "Hand", {0.5f, 0.5f, 30}, 0.1f, false, BodyKind::None, &limb);
  // A static trigger below the figure, landing on the bystander.
  GameObject& badge = MakeSphere(world, "Badge", {0.5f, 0, 30}, 0.1f, true, BodyKind::None, &figure);
  auto& log = zone.AddComponent<ContactLog>();
  auto& badgeLog = badge.AddComponent<ContactLog>();
  StepFrames(world, 2, 1.0 / 60);
  ASSERT_EQ(log.others, (std::vector<std::string>{"Bystander"}));

  figure.transform().SetPosition({0, 0, 0});
  PhysicsWorld::Of(world).Jump({&figure});
  StepFrames(world, 2, 1.0 / 60);
  std::vector<std::string> others = log.others;
  std::sort(others.begin(), others.end());
  EXPECT_EQ(others, (std::vector<std::string>{"Bystander", "Hand", "Limb"}))
      << "everything below the figure begins where it landed, once; the bystander's overlap stands";
  EXPECT_EQ(badgeLog.others, (std::vector<std::string>{"Bystander"}));
  EXPECT_EQ(PhysicsWorld::Of(world).overlapCount(), 4u);

  // Jumped again where they stand (a kill-cam played twice): only the jumped ones begin again.
  PhysicsWorld::Of(world).Jump({&limb, &figure});
  StepFrames(world, 2, 1.0 / 60);
  EXPECT_EQ(log.CountOf("Bystander"), 1);
  EXPECT_EQ(log.CountOf("Limb"), 2);
  EXPECT_EQ(log.CountOf("Hand"), 2);
  EXPECT_EQ(badgeLog.CountOf("Bystander"), 2);
  EXPECT_EQ(log.CountOf("Between"), 0);
}

}  // namespace
