// Hinges hold their loads, keep to their limits, and let go when they or their bodies go.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace physics_test;
using engine::HingeJoint;

constexpr double kStep = 0.02;
const Vec3 kHingePoint{0, 5, 0};

// A load hanging one unit below a hinge at kHingePoint (turning about z), on the world or on a
// kinematic hook.
struct HangingLoad {
  GameObject* hook = nullptr;
  GameObject* load = nullptr;
  HingeJoint* hinge = nullptr;
};

HangingLoad Hang(World& world, bool onHook) {
  HangingLoad h;
  if (onHook) h.hook = &MakeBox(world, "Hook", kHingePoint, {0.1f, 0.1f, 0.1f}, false, BodyKind::Kinematic);
  h.load = &MakeBox(world, "Load", kHingePoint - Vec3{0, 1, 0}, {0.5f, 0.5f, 0.5f}, false, BodyKind::Dynamic);
  World::Batch batch(world);
  h.hinge = &h.load->AddComponent<HingeJoint>();
  h.hinge->SetAnchor({0, 1, 0});
  h.hinge->SetAxis({0, 0, 1});
  if (onHook) h.hinge->SetConnectedBody(h.hook->GetComponent<Rigidbody>());
  return h;
}

float DistanceToHinge(const HangingLoad& h) {
  return engine::Distance(h.load->transform().position(), kHingePoint);
}
float SwingDegrees(const HangingLoad& h) {
  const Vec3 d = h.load->transform().position() - kHingePoint;
  return std::atan2(d.x, -d.y) * engine::kRadToDeg;
}

TEST(Joints, AHingeHoldsItsLoadWhileItSwings) {
  for (bool onHook : {false, true}) {
    SCOPED_TRACE(onHook ? "on a hook" : "on the world");
    World world;
    HangingLoad h = Hang(world, onHook);
    h.load->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    float widest = 0;
    for (int i = 0; i < 150; ++i) {
      world.Step(kStep);
      EXPECT_NEAR(DistanceToHinge(h), 1, 0.03f);
      EXPECT_NEAR(h.load->transform().position().z, 0, 1e-3f);  // turns about z only
      widest = std::max(widest, std::fabs(SwingDegrees(h)));
    }
    EXPECT_TRUE(h.hinge->linked());
    EXPECT_GT(widest, 30);  // it swung
  }
}

TEST(Joints, AHingeKeepsToItsLimits) {
  World world;
  HangingLoad h = Hang(world, false);
  h.hinge->SetLimits(true, -20, 20);
  h.load->GetComponent<Rigidbody>()->SetVelocity({6, 0, 0});
  float widest = 0;
  for (int i = 0; i < 100; ++i) {
    world.Step(kStep);
    widest = std::max(widest, std::fabs(SwingDegrees(h)));
  }
  EXPECT_GT(widest, 15);
  EXPECT_LT(widest, 26);
}

TEST(Joints, HingeLimitsCountTheTurnOfTheJointsOwnBodyByTheRightHandRule) {
  // About +z, a load hanging below the hinge turns positive when it swings toward +x.
  for (float push : {4.0f, -4.0f}) {
    SCOPED_TRACE(push);
    World world;
    HangingLoad h = Hang(world, false);
    h.hinge->SetLimits(true, 0, 45);
    h.load->GetComponent<Rigidbody>()->SetVelocity({push, 0, 0});
    float lowest = 0, highest = 0;
    for (int i = 0; i < 50; ++i) {
      world.Step(kStep);
      lowest = std::min(lowest, SwingDegrees(h));
      highest = std::max(highest, SwingDegrees(h));
    }
    if (push > 0) {
      EXPECT_GT(highest, 40);
      EXPECT_LT(highest, 51);
    } else {
      EXPECT_GT(lowest, -6);  // held at the lower limit
    }
  }
}

struct ReleaseCase {
  const char* name;
  bool onHook;
  std::function<void(World&, HangingLoad&)> release;
};

TEST(Joints, ReleasingTheJointLetsTheLoadFall) {
  const ReleaseCase cases[] = {
      {"joint disabled", false, [](World&, HangingLoad& h) { h.hinge->SetEnabled(false); }},
      {"joint removed", false, [](World& w, HangingLoad& h) { w.Destroy(*h.hinge); }},
      {"hook removed", true, [](World& w, HangingLoad& h) { w.Destroy(*h.hook); }},
      {"hook's body switched off", true,
       [](World&, HangingLoad& h) { h.hook->GetComponent<Rigidbody>()->SetEnabled(false); }},
      {"connected body taken away", true, [](World&, HangingLoad& h) { h.hinge->SetConnectedBody(nullptr); }},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    HangingLoad h = Hang(world, c.onHook);
    StepFrames(world, 100, kStep);  // a load at rest sleeps: the release must wake it
    EXPECT_NEAR(h.load->transform().position().y, 4, 0.05f);
    c.release(world, h);
    StepFrames(world, 50, kStep);
    if (std::string(c.name) == "connected body taken away") {
      // Linked to the world at the same place instead: it stays.
      EXPECT_NEAR(h.load->transform().position().y, 4, 0.05f);
    } else {
      EXPECT_LT(h.load->transform().position().y, 0);
      EXPECT_EQ(PhysicsWorld::Of(world).linkedJointCount(), 0u);
    }
  }
}

// A body switched between kinematic and dynamic (a character dying, the kill-cam taking it over)
// has its own joints looked over; the level's other joints stay as they are.
TEST(Joints, SwitchingOneBodyLinksAndUnlinksItsJointsAndLeavesTheOthers) {
  World world;
  std::vector<HangingLoad> loads;
  for (int i = 0; i < 5; ++i) {
    loads.push_back(Hang(world, /*onHook=*/true));
    const Vec3 shift{float(i) * 3, 0, 0};
    loads.back().hook->transform().SetPosition(loads.back().hook->transform().position() + shift);
    loads.back().load->transform().SetPosition(loads.back().load->transform().position() + shift);
  }
  StepFrames(world, 5, kStep);
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  ASSERT_EQ(physics.linkedJointCount(), 5u);
  auto linked = [&] {
    std::vector<bool> out;
    for (const HangingLoad& h : loads) out.push_back(h.hinge->linked());
    return out;
  };

  loads[2].load->GetComponent<Rigidbody>()->SetKinematic(true);  // both sides follow transforms
  StepFrames(world, 1, kStep);
  EXPECT_EQ(linked(), (std::vector<bool>{true, true, false, true, true}));

  loads[3].hook->GetComponent<Rigidbody>()->SetKinematic(false);  // both sides simulated
  loads[2].load->GetComponent<Rigidbody>()->SetKinematic(false);
  StepFrames(world, 1, kStep);
  EXPECT_EQ(linked(), (std::vector<bool>{true, true, true, true, true}));

  loads[4].hinge->SetConnectedBody(nullptr);  // to the world instead
  StepFrames(world, 60, kStep);
  EXPECT_EQ(physics.linkedJointCount(), 5u);
  // The loads hang from their hooks as before.
  for (int i = 0; i < 4; ++i) {
    const Vec3 hook = loads[i].hook->transform().position();
    EXPECT_NEAR(engine::Distance(loads[i].load->transform().position(), hook), 1, 0.05f) << i;
  }
}

TEST(Joints, AJointWithoutABodyDoesNothing) {
  World world;
  GameObject& lonely = world.CreateObject("Lonely");
  auto& hinge = lonely.AddComponent<HingeJoint>();
  StepFrames(world, 3, kStep);
  EXPECT_FALSE(hinge.linked());
}

}  // namespace
