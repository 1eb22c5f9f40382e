// A character's root body moved by hand every frame, as an enemy's walk moves it: a dynamic body
// (heavy, upright, interpolated) standing on the ground in slow motion, with a head trigger on a child.
// What it walks into it meets in the frame it gets there; the simulation's own moves still reach
// the transform.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace physics_test;

// Steps its object along +x in Update, and keeps the first frame its root passed `mark`.
class Walk : public engine::Component {
 public:
  float stride = 0.02f;
  float mark = 0;
  std::int64_t passedMark = -1;
  int touchedBetweenMoves = 0;  // frames in which someone else wrote its transform since its last move

 protected:
  void Update() override {
    engine::Transform& t = transform();
    if (movedOnce_ && t.version() != versionAfterMove_) ++touchedBetweenMoves;
    t.SetPosition(t.position() + Vec3{stride, 0, 0});
    (void)t.position();  // a current pose: a later write shows in the version
    versionAfterMove_ = t.version();
    movedOnce_ = true;
    if (passedMark < 0 && t.position().x > mark) passedMark = time().frameCount;
  }

 private:
  bool movedOnce_ = false;
  std::uint32_t versionAfterMove_ = 0;
};

struct Walker {
  GameObject* root = nullptr;
  GameObject* head = nullptr;
  Walk* walk = nullptr;
};

Walker MakeWalker(World& world, float x, float y = 0) {
  Walker w;
  w.root = &MakeCapsule(world, "Walker", {x, y, 0}, 0.3f, 1.8f, 1, false, BodyKind::Dynamic);
  Rigidbody& body = *w.root->GetComponent<Rigidbody>();
  body.SetMass(70);
  body.SetFreezeRotation(true);
  body.SetInterpolate(true);
  w.root->GetComponent<Collider>()->SetCenter({0, 0.9f, 0});
  w.head = &MakeSphere(world, "Head", {x, y + 1.6f, 0}, 0.2f, true, BodyKind::None, w.root);
  w.walk = &w.root->AddComponent<Walk>();
  return w;
}

struct MeetCase {
  const char* name;
  bool zoneIsTrigger;
  BodyKind zoneBody;
  float zoneY;        // the zone's centre height: at the capsule's middle or at the head
  float reachAhead;   // how far ahead of the root the walker's part first touches the zone's face
  const char* meets;  // the walker's part the zone receives the contact from
};

TEST(WalkerBody, MeetsWhatItWalksIntoInTheFrameItGetsThere) {
  const MeetCase cases[] = {
      {"its capsule walks into a trigger", true, BodyKind::None, 0.9f, 0.3f, "Walker"},
      {"its capsule walks into a kinematic trigger", true, BodyKind::Kinematic, 0.9f, 0.3f, "Walker"},
      {"its head walks into a solid", false, BodyKind::None, 1.6f, 0.2f, "Head"},
      {"its head walks into a kinematic solid", false, BodyKind::Kinematic, 1.6f, 0.2f, "Head"},
  };
  for (const MeetCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    world.SetTimeScale(0.12f);  // steps are rare: most frames' moves are the walk's alone
    MakeBox(world, "Ground", {0, -0.5f, 0}, {40, 1, 4}, false, BodyKind::None);
    // The zone's face at x = 3, well above the ground; it reaches no higher than the head's middle.
    GameObject& zone = MakeBox(world, "Zone", {3.5f, c.zoneY, 0}, {1, 0.3f, 1}, c.zoneIsTrigger, c.zoneBody);
    auto& log = zone.AddComponent<ContactLog>();
    std::int64_t metInFrame = -1;
    log.onEnter = [&](Collider&) { metInFrame = world.time().frameCount; };
    Walker walker = MakeWalker(world, 0);
    walker.walk->mark = 3 - c.reachAhead;
    StepFrames(world, 200);
    ASSERT_GE(walker.walk->passedMark, 0) << "the walk never got there";
    ASSERT_EQ(log.count, 1);
    EXPECT_EQ(log.others[0], c.meets);
    EXPECT_EQ(metInFrame, walker.walk->passedMark);
    // It stood on the ground all along, and its broadphase box followed it: a query finds it there.
    const Vec3 now = walker.root->transform().position();
    EXPECT_NEAR(now.y, 0, 0.05f);
    const auto found = PhysicsWorld::Of(world).OverlapSphere(now + Vec3{0, 0.9f, 0}, 0.05f);
    EXPECT_NE(std::find(found.begin(), found.end(), walker.root->GetComponent<Collider>()), found.end());
    EXPECT_TRUE(PhysicsWorld::Of(world).OverlapSphere(Vec3{0, 0.9f, 0}, 0.05f).empty())
        << "a box is left where it started";
  }
}

// Its head trigger keeps its place in the body however the body moves, and takes a new one when the
// head itself is moved (a head raised into something above it while the walker walks).
TEST(WalkerBody, AHeadMovedOnTheWalkingBodyMeetsWhatItIsRaisedInto) {
  World world;
  world.SetTimeScale(0.12f);
  MakeBox(world, "Ground", {0, -0.5f, 0}, {40, 1, 4}, false, BodyKind::None);
  GameObject& beam = MakeBox(world, "Beam", {0, 2.6f, 0}, {40, 0.2f, 1}, false, BodyKind::None);
  auto& log = beam.AddComponent<ContactLog>();
  Walker walker = MakeWalker(world, 0);
  StepFrames(world, 30);
  EXPECT_EQ(log.count, 0);
  walker.head->transform().SetLocalPosition({0, 2.45f, 0});
  StepFrames(world, 1);
  EXPECT_EQ(log.count, 1) << "met in the frame the head rose";
  walker.head->transform().SetLocalPosition({0, 1.6f, 0});
  StepFrames(world, 30);
  EXPECT_EQ(log.count, 1);
  walker.head->transform().SetLocalPosition({0, 2.45f, 0});
  StepFrames(world, 1);
  EXPECT_EQ(log.count, 2) << "lowered and raised again, it meets the beam again";
}

// A walker left to the simulation (dropped, then shoved) shows every blended pose between the rare
// steps of slow motion; one the walk moves shows the walk's pose.
TEST(WalkerBody, TheSimulationsMovesAreWrittenBackBesideTheWalks) {
  World world;
  world.SetTimeScale(0.12f);
  MakeBox(world, "Ground", {0, -0.5f, 0}, {40, 1, 40}, false, BodyKind::None);
  Walker walking = MakeWalker(world, 0);
  Walker dropped = MakeWalker(world, 5, 3);
  dropped.walk->SetEnabled(false);
  StepFrames(world, 12);  // falling since the first step
  int droppedStill = 0;
  float droppedLast = dropped.root->transform().position().y;
  for (int i = 0; i < 60; ++i) {
    const float walkedTo = walking.root->transform().position().x + walking.walk->stride;
    world.Step(1.0 / 60);
    const float y = dropped.root->transform().position().y;
    if (y == droppedLast) ++droppedStill;
    droppedLast = y;
    EXPECT_FLOAT_EQ(walking.root->transform().position().x, walkedTo);
  }
  EXPECT_EQ(droppedStill, 0) << "the falling body's blended poses reach its transform every frame";
  EXPECT_LT(dropped.root->transform().position().y, 3);
  EXPECT_FLOAT_EQ(dropped.root->transform().position().y, droppedLast);
  dropped.root->GetComponent<Rigidbody>()->SetVelocity({0, 0, 2});
  const float z0 = dropped.root->transform().position().z;
  StepFrames(world, 30);
  EXPECT_GT(dropped.root->transform().position().z, z0 + 0.05f)
      << "shoved, it slides and its transform follows";
}

// With the world paused nothing but the walk moves the walker: the physics takes its moves over and
// writes back only what would change its transform, so the walker and its limbs are not marked moved
// again between the walk's moves.
TEST(WalkerBody, ThePhysicsLeavesAWalkersTransformAloneBetweenItsMoves) {
  World world;
  world.SetTimeScale(0);
  MakeBox(world, "Ground", {0, -0.5f, 0}, {40, 1, 4}, false, BodyKind::None);
  Walker walker = MakeWalker(world, 0);
  StepFrames(world, 60);
  EXPECT_NEAR(walker.root->transform().position().x, 1.2f, 1e-4f);
  EXPECT_EQ(walker.walk->touchedBetweenMoves, 0);
  EXPECT_NEAR(walker.root->GetComponent<Rigidbody>()->position().x, 1.2f, 1e-4f) << "the body went along";
}

}  // namespace
