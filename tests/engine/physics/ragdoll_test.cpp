// The shipped humanoid ragdoll: standing when animated, a believable limp fall pushed by an impulse
// when switched on, and standing again when switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace physics_test;
using engine::ForceMode;

class RagdollTest : public ::testing::Test {
 protected:
  RagdollTest() {
    MakeBox(world, "Ground", {0, -0.5f, 0}, {40, 1, 40}, false, BodyKind::None);
    ragdoll = BuildRagdoll(world, {0, 0, 0});
  }
  Vec3 At(const std::string& limb) { return ragdoll.Limb(limb).transform().position(); }
  // How far each joint's two sides have drifted apart (the joints hold the limbs together).
  float WorstJointGap() {
    float worst = 0;
    for (GameObject* limb : ragdoll.root->children()) {
      const engine::Joint* joint = limb->GetComponent<engine::Joint>();
      if (joint == nullptr) continue;
      const GameObject& other = joint->connectedBody()->gameObject();
      // The anchor in the world, from this limb and from where it sat on the other limb at rest.
      const Vec3 fromOwn = limb->transform().TransformPoint(joint->anchor());
      const Vec3 fromOther = other.transform().TransformPoint(rest_.at(limb->name()));
      worst = std::max(worst, engine::Distance(fromOwn, fromOther));
    }
    return worst;
  }
  // The worst joint gap over `frames` frames stepped from now.
  float WorstJointGapOver(int frames) {
    float worst = 0;
    for (int i = 0; i < frames; ++i) {
      world.Step(1.0 / 60);
      worst = std::max(worst, WorstJointGap());
    }
    return worst;
  }
  void RememberRest() {
    for (GameObject* limb : ragdoll.root->children()) {
      const engine::Joint* joint = limb->GetComponent<engine::Joint>();
      if (joint == nullptr) continue;
      const Vec3 world = limb->transform().TransformPoint(joint->anchor());
      rest_[limb->name()] = joint->connectedBody()->gameObject().transform().InverseTransformPoint(world);
    }
  }

  World world;
  Ragdoll ragdoll;
  std::map<std::string, Vec3> rest_;
};

TEST_F(RagdollTest, AnimatedTheCharacterStandsOnItsMainBody) {
  EXPECT_EQ(ragdoll.limbBodies.size(), 11u);
  StepFrames(world, 120);
  EXPECT_NEAR(ragdoll.root->transform().position().y, 0, 0.05f);
  EXPECT_NEAR(At("Head").y, 1.62f, 0.05f);
  EXPECT_EQ(PhysicsWorld::Of(world).linkedJointCount(), 0u);  // nothing limp to hold
  for (Rigidbody* b : ragdoll.limbBodies) EXPECT_TRUE(b->isKinematic());
  // The character walks: limbs come along.
  ragdoll.root->transform().SetPosition({2, 0, 0});
  StepFrames(world, 2);
  EXPECT_NEAR(ragdoll.limbBodies[0]->position().x, 2, 0.05f);
}

TEST_F(RagdollTest, SwitchedOnItFallsLimpAlongTheImpulse) {
  StepFrames(world, 10);
  RememberRest();
  ragdoll.Enable();
  Rigidbody& hips = *ragdoll.limbBodies[0];
  hips.AddForce(Vec3{0, 0, 1} * 120, ForceMode::Impulse);
  EXPECT_NEAR(hips.velocity().z, 10, 1e-3f);
  const float worstGap = WorstJointGapOver(180);
  EXPECT_EQ(PhysicsWorld::Of(world).linkedJointCount(), 10u);
  // Held together at every frame: the hit stretches the joints 6 cm at most (4.7 with ten solver
  // passes, 7.9 with three).
  EXPECT_LT(worstGap, 0.07f);
  EXPECT_GT(At("Hips").z, 0.5f);  // pushed the way of the hit
  EXPECT_LT(At("Head").y, 0.6f);  // lying down
  EXPECT_GT(At("Head").y, 0.0f);  // on the ground, not through it
  EXPECT_TRUE(ragdoll.mainBody->isKinematic());
  EXPECT_NEAR(ragdoll.root->transform().position().y, 0, 0.05f);  // the main body stays put

  // Switched off again: limbs hold where they lie, the main body stands.
  ragdoll.Disable();
  const Vec3 head = At("Head");
  StepFrames(world, 60);
  EXPECT_NEAR(engine::Distance(At("Head"), head), 0, 1e-3f);
  EXPECT_EQ(PhysicsWorld::Of(world).linkedJointCount(), 0u);
}

// The kill-cam takes over a falling ragdoll: its limbs follow their transforms where they are, its
// joints let go at once (nothing simulated is left to hold), and given back it falls on, held together.
TEST_F(RagdollTest, DrivenByItsTransformsItLetsGoOfItsJointsAndTakesThemAgainAfter) {
  StepFrames(world, 10);
  RememberRest();
  ragdoll.Enable();
  ragdoll.limbBodies[0]->AddForce(Vec3{0, 0, 1} * 60, ForceMode::Impulse);
  StepFrames(world, 20);  // on its way down
  ASSERT_EQ(PhysicsWorld::Of(world).linkedJointCount(), 10u);
  for (Rigidbody* b : ragdoll.limbBodies) b->SetDrivenByTransform(true);
  EXPECT_EQ(PhysicsWorld::Of(world).linkedJointCount(), 0u);
  const Vec3 head = At("Head");
  StepFrames(world, 30);
  EXPECT_EQ(At("Head"), head);

  for (Rigidbody* b : ragdoll.limbBodies) b->SetDrivenByTransform(false);
  const float worstGap = WorstJointGapOver(120);
  EXPECT_EQ(PhysicsWorld::Of(world).linkedJointCount(), 10u);
  EXPECT_LT(worstGap, 0.1f);
  EXPECT_LT(At("Head").y, 0.6f);  // fell on to the ground
  EXPECT_GT(At("Head").y, 0.0f);
}

TEST_F(RagdollTest, InSlowMotionTheLimbsFallSmoothly) {
  ragdoll.Enable();
  world.SetTimeScale(0.12f);
  StepFrames(world, 12);  // until the first fixed step
  float last = At("Head").y;
  int still = 0;
  for (int i = 0; i < 120; ++i) {
    world.Step(1.0 / 60);
    const float y = At("Head").y;
    if (y == last) ++still;
    last = y;
  }
  EXPECT_EQ(still, 0);  // limbs interpolate between the rare steps
}

}  // namespace
