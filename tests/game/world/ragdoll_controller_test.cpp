// The ragdoll switch: what it collects on its own, and the state each switch leaves behind.
#include "game/world/ragdoll_controller.h"
#include "tests/game/world/world_test_support.h"

namespace {

using Torvex::RagdollController;

// Builds a small character in code and checks which bodies and colliders the controller switches
// between animated and limp. Build creates the tree and keeps raw pointers to its parts; the tests
// compare these with the controller's fields, then read the state left by EnableRagdoll and
// DisableRagdoll. No frame is stepped, so collecting must be done when Build returns and both
// switches must act at once. Each test calls Build first, as the pointers are null until then.
class RagdollTest : public world_test::WorldTest {
 protected:
  // Root (body, box, animator) → Arm (body, sphere) → Hand (sphere); Leg (body).
  void Build(bool manual) {
    // Stays open until Build returns, so the controller collects only once the tree is complete
    // and manualSetup, assigned after AddComponent, has its value.
    engine::World::Batch batch(*world);
    root = &world->CreateObject("Character");
    rootRb = &root->AddComponent<engine::Rigidbody>();
    rootCol = &root->AddComponent<engine::BoxCollider>();
    anim = &root->AddComponent<engine::Animator>();
    engine::GameObject& arm = world->CreateObject("Arm", root);
    armRb = &arm.AddComponent<engine::Rigidbody>();
    armCol = &arm.AddComponent<engine::SphereCollider>();
    handCol = &world->CreateObject("Hand", &arm).AddComponent<engine::SphereCollider>();
    legRb = &world->CreateObject("Leg", root).AddComponent<engine::Rigidbody>();
    ragdoll = &root->AddComponent<RagdollController>();
    ragdoll->manualSetup = manual;
    // Only the arm is given as ragdoll. Hand, Leg and the animator are left out, so the test can
    // tell given parts from collected ones.
    if (manual) {
      ragdoll->ragdollRbs = {armRb};
      ragdoll->ragdollCols = {armCol};
      ragdoll->mainRb = rootRb;
      ragdoll->mainCol = rootCol;
      ragdoll->mainRagdollRB = armRb;
    }
  }

  engine::GameObject* root = nullptr;
  engine::Rigidbody* rootRb = nullptr;
  engine::BoxCollider* rootCol = nullptr;
  engine::Animator* anim = nullptr;
  engine::Rigidbody* armRb = nullptr;
  engine::SphereCollider* armCol = nullptr;
  engine::SphereCollider* handCol = nullptr;
  engine::Rigidbody* legRb = nullptr;
  RagdollController* ragdoll = nullptr;
};

TEST_F(RagdollTest, WithoutManualSetupThePartsAreCollectedOwnObjectFirstThenDepthFirst) {
  Build(false);
  EXPECT_EQ(ragdoll->anim.Get(), anim);
  EXPECT_EQ(ragdoll->mainRb.Get(), rootRb);
  ASSERT_EQ(ragdoll->ragdollRbs.size(), 3u);
  EXPECT_EQ(ragdoll->ragdollRbs[0].Get(), rootRb);
  EXPECT_EQ(ragdoll->ragdollRbs[1].Get(), armRb);
  EXPECT_EQ(ragdoll->ragdollRbs[2].Get(), legRb);
  // Arm's subtree comes before Leg, hence root, Arm, Hand; Leg has no collider.
  ASSERT_EQ(ragdoll->ragdollCols.size(), 3u);
  EXPECT_EQ(ragdoll->ragdollCols[0].Get(), rootCol);
  EXPECT_EQ(ragdoll->ragdollCols[1].Get(), armCol);
  EXPECT_EQ(ragdoll->ragdollCols[2].Get(), handCol);
  EXPECT_EQ(ragdoll->mainRagdollRB.Get(), rootRb);
  EXPECT_EQ(ragdoll->mainCol.Get(), rootCol);
}

TEST_F(RagdollTest, TheListsDecideForAMainBodyAndColliderThatAreAlsoInThem) {
  Build(false);
  ragdoll->EnableRagdoll();
  EXPECT_FALSE(anim->enabled());
  EXPECT_TRUE(rootCol->enabled());  // disabled as the main collider, enabled again by the list
  EXPECT_FALSE(rootRb->isKinematic());
  // The main step turns gravity off and the body kinematic; the list then undoes only the
  // kinematic part.
  EXPECT_FALSE(rootRb->useGravity());
  EXPECT_FALSE(armRb->isKinematic());
  EXPECT_TRUE(handCol->enabled());

  ragdoll->DisableRagdoll();
  EXPECT_TRUE(anim->enabled());
  EXPECT_FALSE(rootCol->enabled());
  EXPECT_TRUE(rootRb->isKinematic());
  EXPECT_TRUE(rootRb->useGravity());
  EXPECT_TRUE(armRb->isKinematic());
  EXPECT_TRUE(legRb->isKinematic());
  EXPECT_FALSE(armCol->enabled());
  EXPECT_FALSE(handCol->enabled());
}

TEST_F(RagdollTest, AManualSetupKeepsWhatLevelDesignGaveAndSwitchesOnlyThat) {
  Build(true);
  EXPECT_EQ(ragdoll->ragdollRbs.size(), 1u);
  EXPECT_EQ(ragdoll->anim.Get(), nullptr);

  // The root is not in the list here, so nothing overrides the main step: its collider stays on
  // and its body dynamic.
  ragdoll->DisableRagdoll();
  EXPECT_TRUE(rootCol->enabled());
  EXPECT_FALSE(rootRb->isKinematic());
  EXPECT_TRUE(rootRb->useGravity());
  EXPECT_TRUE(armRb->isKinematic());
  EXPECT_FALSE(armCol->enabled());
  EXPECT_TRUE(handCol->enabled());  // not part of the ragdoll
  EXPECT_TRUE(anim->enabled());     // no animator was given

  ragdoll->EnableRagdoll();
  EXPECT_FALSE(rootCol->enabled());
  EXPECT_TRUE(rootRb->isKinematic());
  EXPECT_FALSE(rootRb->useGravity());
  EXPECT_FALSE(armRb->isKinematic());
  EXPECT_TRUE(armCol->enabled());
  EXPECT_FALSE(legRb->isKinematic());  // untouched: its default
}

}  // namespace
