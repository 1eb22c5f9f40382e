// Bodies: gravity and kinematic switches, forces in their four modes, drag, transforms written and
// followed, interpolation in slow motion, the slow-motion speed-up, and bodies driven by transforms.
#include <gtest/gtest.h>
#include <cmath>
#include <functional>

#include "engine/physics/physics_scene.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace physics_test;
using engine::ForceMode;

constexpr float kStep = 0.02f;

TEST(Rigidbody, ADynamicBodyFallsAndWritesItsTransform) {
  World world;
  GameObject& ball = MakeSphere(world, "Ball", {0, 10, 0}, 0.5f, false, BodyKind::Dynamic);
  StepFrames(world, 50, kStep);  // one second, one fixed step a frame
  // Bullet integrates semi-implicitly: v grows first, so the drop is g t (t + dt) / 2.
  EXPECT_NEAR(ball.transform().position().y, 10 - 9.81f * 1.0f * 1.02f / 2, 0.01f);
  EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity().y, -9.81f, 0.01f);
}

TEST(Rigidbody, GravityAndKinematicSwitches) {
  World world;
  GameObject& ball = MakeSphere(world, "Ball", {0, 10, 0}, 0.5f, false, BodyKind::Dynamic);
  Rigidbody& body = *ball.GetComponent<Rigidbody>();

  body.SetUseGravity(false);
  StepFrames(world, 25, kStep);
  EXPECT_FLOAT_EQ(ball.transform().position().y, 10);

  body.SetKinematic(true);
  body.SetUseGravity(true);
  ball.transform().SetPosition({3, 4, 5});
  StepFrames(world, 25, kStep);
  EXPECT_EQ(ball.transform().position(), (Vec3{3, 4, 5}));  // follows its transform, does not fall
  EXPECT_EQ(body.position(), (Vec3{3, 4, 5}));

  body.SetKinematic(false);  // let go: starts at rest where its transform put it
  EXPECT_EQ(body.velocity(), (Vec3{0, 0, 0}));
  StepFrames(world, 25, kStep);
  EXPECT_LT(ball.transform().position().y, 3.0f);
  EXPECT_FLOAT_EQ(ball.transform().position().x, 3);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  Vec3 push;
  float mass;
  Vec3 velocityAtOnce;     // right after the call
  Vec3 velocityAfterStep;  // after one fixed step
};

TEST(Rigidbody, ForcesInTheirFourModes) {
  const ForceCase cases[] = {
      {"impulse", ForceMode::Impulse, {4, 0, 0}, 2, {2, 0, 0}, {2, 0, 0}},
      {"velocity change", ForceMode::VelocityChange, {4, 0, 0}, 2, {4, 0, 0}, {4, 0, 0}},
      {"force", ForceMode::Force, {100, 0, 0}, 2, {0, 0, 0}, {100 / 2 * kStep, 0, 0}},
      {"acceleration", ForceMode::Acceleration, {100, 0, 0}, 2, {0, 0, 0}, {100 * kStep, 0, 0}},
  };
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject& ball = MakeSphere(world, "Ball", {0, 0, 0}, 0.5f, false, BodyKind::Floating);
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    body.SetMass(c.mass);
    body.SetAngularDrag(0);
    body.AddForce(c.push, c.mode);
    EXPECT_NEAR(body.velocity().x, c.velocityAtOnce.x, 1e-4f);
    StepFrames(world, 1, kStep);
    EXPECT_NEAR(body.velocity().x, c.velocityAfterStep.x, 1e-4f);
    // A continuous force lasts one step.
    StepFrames(world, 1, kStep);
    EXPECT_NEAR(body.velocity().x, c.velocityAfterStep.x, 1e-4f);
  }
}

// An angular acceleration turns the body in the next step only, whatever its inertia, and only the
// bodies given one.
TEST(Rigidbody, AnAngularAccelerationLastsOneStep) {
  World world;
  GameObject& wheel = MakeBox(world, "Wheel", {0, 0, 0}, {1, 1, 1}, false, BodyKind::Floating);
  GameObject& other = MakeBox(world, "Other", {5, 0, 0}, {2, 2, 2}, false, BodyKind::Floating);
  Rigidbody& body = *wheel.GetComponent<Rigidbody>();
  body.SetAngularDrag(0);
  other.GetComponent<Rigidbody>()->SetAngularDrag(0);
  StepFrames(world, 1, kStep);
  body.AddTorque({0, 3, 0}, ForceMode::Acceleration);
  EXPECT_NEAR(body.angularVelocity().y, 0, 1e-6f) << "nothing before the step";
  StepFrames(world, 1, kStep);
  EXPECT_NEAR(body.angularVelocity().y, 3 * kStep, 1e-4f);
  StepFrames(world, 1, kStep);
  EXPECT_NEAR(body.angularVelocity().y, 3 * kStep, 1e-4f);
  EXPECT_NEAR(other.GetComponent<Rigidbody>()->angularVelocity().y, 0, 1e-6f);
}

TEST(Rigidbody, TorqueSpinsAndKinematicBodiesIgnorePushes) {
  World world;
  GameObject& wheel = MakeBox(world, "Wheel", {0, 0, 0}, {1, 1, 1}, false, BodyKind::Floating);
  Rigidbody& body = *wheel.GetComponent<Rigidbody>();
  body.SetAngularDrag(0);
  body.AddTorque({0, 2, 0}, ForceMode::Impulse);
  // A unit cube of mass 1 has inertia 1/6 about each axis.
  EXPECT_NEAR(body.angularVelocity().y, 12, 0.3f);
  StepFrames(world, 10, kStep);
  EXPECT_GT(std::fabs(wheel.transform().eulerAngles().y), 1.0f);

  GameObject& post = MakeBox(world, "Post", {5, 0, 0}, {1, 1, 1}, false, BodyKind::Kinematic);
  Rigidbody& kinematic = *post.GetComponent<Rigidbody>();
  kinematic.AddForce({0, 100, 0}, ForceMode::Impulse);
  kinematic.AddTorque({0, 100, 0}, ForceMode::Impulse);
  kinematic.SetVelocity({1, 1, 1});
  StepFrames(world, 10, kStep);
  EXPECT_EQ(post.transform().position(), (Vec3{5, 0, 0}));
}

TEST(Rigidbody, DragTakesItsShareOfVelocityEachStep) {
  World world;
  GameObject& puck = MakeSphere(world, "Puck", {0, 0, 0}, 0.5f, false, BodyKind::Floating);
  Rigidbody& body = *puck.GetComponent<Rigidbody>();
  body.SetDrag(2);
  body.SetVelocity({10, 0, 0});
  StepFrames(world, 50, kStep);
  EXPECT_NEAR(body.velocity().x, 10 * std::pow(1 - 2 * kStep, 50.0f), 0.01f);
}

TEST(Rigidbody, MovingTheTransformOfADynamicBodyPutsItThereWithItsVelocity) {
  World world;
  GameObject& ball = MakeSphere(world, "Ball", {0, 0, 0}, 0.5f, false, BodyKind::Floating);
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  body.SetVelocity({1, 0, 0});
  StepFrames(world, 5, kStep);
  ball.transform().SetPosition({0, 50, 0});
  StepFrames(world, 1, kStep);
  EXPECT_NEAR(ball.transform().position().y, 50, 1e-4f);
  EXPECT_NEAR(ball.transform().position().x, 0.02f, 1e-4f);
  EXPECT_NEAR(body.velocity().x, 1, 1e-4f);
}

TEST(Rigidbody, AChildBodyOfAMovingParentFollowsWhileKinematic) {
  World world;
  GameObject& parent = world.CreateObject("Character");
  GameObject& hand = MakeSphere(world, "Hand", {1, 1, 0}, 0.1f, false, BodyKind::Kinematic, &parent);
  parent.transform().SetPosition({10, 0, 0});
  StepFrames(world, 2, kStep);
  EXPECT_EQ(hand.GetComponent<Rigidbody>()->position(), (Vec3{11, 1, 0}));
}

// What a body released in slow motion does to ignore it: velocities divided by the time scale.
// A kinematic body without colliders (a living character's limb) is out of the simulation and not
// looked at every frame; whatever reads or uses it finds it where its transform stands.
TEST(Rigidbody, ABodyOutOfTheSimulationIsFoundWhereItsTransformStandsWhenUsed) {
  struct Case {
    const char* what;
    std::function<void(GameObject&)> use;
  };
  const Case cases[] = {
      {"its pose read", [](GameObject&) {}},
      {"a collider switched on", [](GameObject& limb) { limb.GetComponent<Collider>()->SetEnabled(true); }},
      {"let go",
       [](GameObject& limb) {
         limb.GetComponent<Rigidbody>()->SetUseGravity(true);
         limb.GetComponent<Rigidbody>()->SetKinematic(false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    GameObject& limb = MakeSphere(world, "Limb", {0, 1, 0}, 0.2f, false, BodyKind::Kinematic);
    Collider& collider = *limb.GetComponent<Collider>();
    collider.SetEnabled(false);
    StepFrames(world, 3, kStep);
    for (float x : {1.0f, 2.0f, 3.0f}) {  // moved by code over frames, as an animation would
      limb.transform().SetPosition({x, 1, 0});
      StepFrames(world, 1, kStep);
    }
    limb.transform().SetPosition({4, 1, 0});
    c.use(limb);
    const Rigidbody& body = *limb.GetComponent<Rigidbody>();
    EXPECT_EQ(body.position(), (Vec3{4, 1, 0}));
    StepFrames(world, 1, kStep);
    if (collider.enabled()) {
      EXPECT_EQ(OverlapSphere(world, {4, 1, 0}, 0.05f).size(), 1u);
      EXPECT_TRUE(OverlapSphere(world, {3, 1, 0}, 0.05f).empty());
    }
    // Let go, it falls from there, not from where it stood when it last took part.
    EXPECT_NEAR(limb.transform().position().x, 4, 1e-4f);
    if (!body.isKinematic()) {
      EXPECT_LT(limb.transform().position().y, 1);
    }
  }
}

TEST(Rigidbody, DividingVelocityByTheTimeScaleGivesTheExpectedSpeedUp) {
  World world;
  world.SetTimeScale(0.12f);
  GameObject& load = MakeSphere(world, "Load", {0, 0, 0}, 0.5f, false, BodyKind::Floating);
  Rigidbody& body = *load.GetComponent<Rigidbody>();
  body.SetAngularDrag(0);
  body.SetVelocity({1, 0, 0});
  body.SetAngularVelocity({0, 1, 0});
  const double realSecond = 1.0;
  const int frames = 60;
  StepFrames(world, frames, realSecond / frames);
  const float slowDistance = load.transform().position().x;
  EXPECT_NEAR(slowDistance, 0.12f, 0.03f);  // the world crawls

  body.SetVelocity(body.velocity() / world.timeScale());
  body.SetAngularVelocity(body.angularVelocity() / world.timeScale());
  EXPECT_NEAR(body.velocity().x, 1 / 0.12f, 1e-3f);
  EXPECT_NEAR(body.angularVelocity().y, 1 / 0.12f, 1e-3f);
  StepFrames(world, frames, realSecond / frames);
  EXPECT_NEAR(load.transform().position().x - slowDistance, 1.0f, 0.15f);  // a real unit per real second
}

TEST(Rigidbody, InterpolationMovesABodySmoothlyBetweenRareSteps) {
  for (bool interpolate : {false, true}) {
    SCOPED_TRACE(interpolate ? "interpolated" : "stepped");
    World world;
    world.SetTimeScale(0.12f);
    GameObject& limb = MakeSphere(world, "Limb", {0, 100, 0}, 0.2f, false, BodyKind::Dynamic);
    limb.GetComponent<Rigidbody>()->SetInterpolate(interpolate);
    StepFrames(world, 60);
    int framesStill = 0;
    float last = limb.transform().position().y;
    float previousDrop = 0;
    bool dropsGrow = true;
    for (int i = 0; i < 120; ++i) {
      world.Step(1.0 / 60);
      const float y = limb.transform().position().y;
      const float drop = last - y;
      if (drop == 0) ++framesStill;
      if (drop + 1e-5f < previousDrop) dropsGrow = false;  // a falling body only speeds up
      previousDrop = drop;
      last = y;
    }
    if (interpolate) {
      EXPECT_EQ(framesStill, 0);
      EXPECT_TRUE(dropsGrow);
      // The blend never runs ahead of the simulation.
      EXPECT_GE(limb.transform().position().y, limb.GetComponent<Rigidbody>()->position().y);
    } else {
      EXPECT_GT(framesStill, 80);  // a fixed step only every ~10 frames
    }
  }
}

TEST(Rigidbody, ADrivenBodyFollowsItsTransformAndReturnsToItsOwnFlag) {
  World world;
  GameObject& ball = MakeSphere(world, "Ball", {0, 10, 0}, 0.5f, false, BodyKind::Dynamic);
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  body.SetDrivenByTransform(true);
  EXPECT_TRUE(body.followsTransform());
  EXPECT_FALSE(body.isKinematic());
  for (int i = 0; i < 20; ++i) {
    ball.transform().SetPosition({float(i), 10, 0});
    world.Step(kStep);
  }
  EXPECT_EQ(body.position(), (Vec3{19, 10, 0}));
  body.SetDrivenByTransform(false);
  StepFrames(world, 10, kStep);
  EXPECT_LT(ball.transform().position().y, 9.9f);

  // A kinematic body stays kinematic when the drive ends.
  body.SetKinematic(true);
  body.SetDrivenByTransform(true);
  body.SetDrivenByTransform(false);
  const float y = ball.transform().position().y;
  StepFrames(world, 10, kStep);
  EXPECT_EQ(ball.transform().position().y, y);
}

// A replay takes over falling bodies where they are (it drives them, they turn kinematic in the
// world): one lying on the ground keeps no pair with it nor with another kinematic body, it still
// pushes what is simulated, and let go it rests on the ground again at once instead of sinking.
TEST(Rigidbody, ABodyDrivenWhileSimulatedMeetsWhatAKinematicBodyMeets) {
  World world;
  MakeBox(world, "Ground", {0, -0.5f, 0}, {20, 1, 20}, false, BodyKind::None);
  GameObject& crate = MakeBox(world, "Crate", {0, 0.5f, 0}, {1, 1, 1}, false, BodyKind::Dynamic);
  MakeBox(world, "Post", {0, 1.5f, 0}, {0.2f, 1, 0.2f}, false, BodyKind::Kinematic);
  GameObject& ball = MakeSphere(world, "Ball", {3, 0.5f, 0}, 0.5f, false, BodyKind::Dynamic);
  Rigidbody& body = *crate.GetComponent<Rigidbody>();
  StepFrames(world, 10, kStep);
  auto& pairs = *PhysicsWorld::Of(world).scene().dynamics().getBroadphase()->getOverlappingPairCache();
  ASSERT_EQ(pairs.getNumOverlappingPairs(), 3);  // crate–ground, crate–post, ball–ground

  const Vec3 resting = crate.transform().position();
  body.SetDrivenByTransform(true);
  StepFrames(world, 1, kStep);
  EXPECT_EQ(pairs.getNumOverlappingPairs(), 1);  // the ball's on the ground
  EXPECT_EQ(crate.transform().position(), resting);
  for (int i = 1; i <= 20; ++i) {
    crate.transform().SetPosition({0.15f * float(i), 0.5f, 0});
    world.Step(kStep);
  }
  EXPECT_GT(ball.transform().position().x, 3.05f);  // pushed away

  crate.transform().SetPosition({-3, 0.5f, 0});
  world.Step(kStep);
  body.SetDrivenByTransform(false);
  float lowest = 1;
  for (int i = 0; i < 25; ++i) {
    world.Step(kStep);
    lowest = std::min(lowest, crate.transform().position().y);
  }
  EXPECT_GT(lowest, 0.49f);
}

TEST(Rigidbody, VelocitiesAreKeptWhileTheBodyIsOut) {
  World world;
  GameObject& ball = MakeSphere(world, "Ball", {0, 0, 0}, 0.5f, false, BodyKind::Floating);
  Rigidbody& body = *ball.GetComponent<Rigidbody>();
  body.SetVelocity({3, 0, 0});
  ball.SetActive(false);
  EXPECT_FALSE(body.simulated());
  EXPECT_EQ(body.velocity(), (Vec3{3, 0, 0}));
  StepFrames(world, 5, kStep);
  EXPECT_EQ(ball.transform().position(), (Vec3{0, 0, 0}));
  ball.SetActive(true);
  StepFrames(world, 1, kStep);
  EXPECT_NEAR(ball.transform().position().x, 0.06f, 1e-4f);
}

// A standing horde costs nothing once it is at rest: half a second of simulated rest puts a body to
// sleep, and a push wakes it again.
TEST(Rigidbody, ABodyAtRestSleepsAfterHalfASecondAndAPushWakesIt) {
  World world;
  MakeBox(world, "Ground", {0, -0.5f, 0}, {20, 1, 20}, false, BodyKind::None);
  GameObject& crate = MakeBox(world, "Crate", {0, 0.5f, 0}, {1, 1, 1}, false, BodyKind::Dynamic);
  auto& body = *crate.GetComponent<Rigidbody>();
  StepFrames(world, 10, kStep);  // settled, but not yet at rest for long
  EXPECT_FALSE(body.IsSleeping());
  StepFrames(world, 40, kStep);  // a second at rest
  EXPECT_TRUE(body.IsSleeping());

  body.AddForce({0, 0, 500}, ForceMode::Impulse);
  StepFrames(world, 1, kStep);
  EXPECT_FALSE(body.IsSleeping());
  EXPECT_GT(crate.transform().position().z, 0.0f);
}

}  // namespace

namespace {

// A crate as a level places one with startAsleep: on the ground (or, for the control, in the air).
GameObject& MakeCrateStartingAsleep(World& world, Vec3 position) {
  World::Batch batch(world);  // the body joins once the setting is in place
  GameObject& crate = MakeBox(world, "Crate", position, {1, 1, 1}, false, BodyKind::Dynamic);
  crate.GetComponent<Rigidbody>()->SetStartAsleep(true);
  return crate;
}

// What a level places standing sleeps from its first step, costing nothing, and stays exactly where
// it was placed; a push, a body landing on it or a move by code wakes it.
TEST(Rigidbody, ABodyThatStartsAsleepSleepsFromItsFirstStepUntilSomethingWakesIt) {
  struct Case {
    const char* what;
    std::function<void(World&, GameObject&)> wake;  // null: nothing wakes it
    bool moves;                                     // woken, it leaves its place
  };
  const Case cases[] = {
      {"left alone", nullptr, false},
      {"pushed by an explosion",
       [](World&, GameObject& crate) {
         crate.GetComponent<Rigidbody>()->AddForce({0, 200, 300}, ForceMode::Impulse);
       },
       true},
      {"landed on by a falling box",
       [](World& world, GameObject&) {
         MakeBox(world, "Falling", {0.4f, 2.5f, 0}, {1, 1, 1}, false, BodyKind::Dynamic);
       },
       false},
      {"moved by code",
       [](World&, GameObject& crate) {
         crate.transform().SetPosition({0, 0.5f, 3});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    MakeBox(world, "Ground", {0, -0.5f, 0}, {20, 1, 20}, false, BodyKind::None);
    GameObject& crate = MakeCrateStartingAsleep(world, {0, 0.5f, 0});
    Rigidbody& body = *crate.GetComponent<Rigidbody>();
    StepFrames(world, 1, kStep);
    EXPECT_TRUE(body.IsSleeping()) << "asleep from the first step";
    const Vec3 placed = crate.transform().position();
    EXPECT_EQ(placed.y, 0.5f) << "not settled into the ground by a step";

    if (c.wake) c.wake(world, crate);
    bool woke = false;
    for (int i = 0; i < 40; ++i) {
      StepFrames(world, 1, kStep);
      woke = woke || !body.IsSleeping();
    }
    EXPECT_EQ(woke, c.wake != nullptr);
    if (!c.wake) {
      EXPECT_EQ(crate.transform().position(), placed);
    }
    if (c.moves) {
      EXPECT_GT((crate.transform().position() - placed).Length(), 0.5f);
    }
  }
}

// Asleep means put where it stands: a body placed in the air hangs there until woken, then falls.
// A body already moving when its first step comes is not put to sleep.
TEST(Rigidbody, ABodyStartingAsleepInTheAirHangsUntilWokenAndAThrownOneKeepsGoing) {
  World world;
  GameObject& hanging = MakeCrateStartingAsleep(world, {0, 5, 0});
  GameObject& thrown = MakeCrateStartingAsleep(world, {5, 5, 0});
  thrown.GetComponent<Rigidbody>()->SetVelocity({0, 0, 2});
  StepFrames(world, 25, kStep);
  EXPECT_EQ(hanging.transform().position().y, 5.0f);
  EXPECT_FALSE(thrown.GetComponent<Rigidbody>()->IsSleeping());
  EXPECT_LT(thrown.transform().position().y, 4.0f);

  hanging.GetComponent<Rigidbody>()->WakeUp();
  StepFrames(world, 25, kStep);
  EXPECT_LT(hanging.transform().position().y, 4.0f);
}

}  // namespace
